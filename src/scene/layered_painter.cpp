#include "scene/layered_painter.h"

#include "scene/scene_render.h"

#include <QPainter>

namespace hl {

void LayeredPainter::paint(QPainter& painter, const Scene& scene, const QRect& target, qreal devicePixelRatio,
                           std::optional<std::size_t> stillKey,
                           const std::function<void(QPainter&, const QRectF&)>& decorate,
                           std::optional<QColor> ground)
{
    if (target.isEmpty()) return;
    const QSize pixels = (QSizeF(target.size()) * devicePixelRatio).toSize();
    const std::size_t key = stillKey ? *stillKey : scene.stillHash();
    // On a ground the picture has no alpha: Qt copies it row by row where it would blend each pixel.
    const QImage::Format format = ground ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (m_still.size() != pixels || m_still.format() != format ||
        m_still.devicePixelRatio() != devicePixelRatio || key != m_key || ground != m_ground) {
        // A new minute redraws into the same pixels: a fresh image of this size would be memory the system
        // has to find and clear again, once a minute all day.
        if (m_still.size() != pixels || m_still.format() != format) m_still = QImage(pixels, format);
        m_still.setDevicePixelRatio(devicePixelRatio);
        if (ground)
            m_still.fill(*ground);
        else
            m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        paintScene(scene, still, QRectF(QPointF(), QSizeF(target.size())), SceneLayer::Still, &m_coverage);
        if (decorate) decorate(still, QRectF(QPointF(), QSizeF(target.size())));
        m_key = key;
        m_ground = ground;
        ++m_redraws;
    }
    painter.drawImage(target.topLeft(), m_still);
    paintScene(scene, painter, QRectF(target), SceneLayer::Moving);
}

void LayeredPainter::release()
{
    m_coverage.release();
    m_still = QImage();
    m_key = 0;
    m_ground.reset();
}

} // namespace hl
