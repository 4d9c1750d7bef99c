#include "ui/dial_widget.h"

#include "platform/clock.h"

#include <QMouseEvent>
#include <QPainter>

namespace hl {

DialWidget::DialWidget(SecondTicker& ticker, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_ticker(ticker)
    , m_clock(clock)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
}

DialWidget::~DialWidget() = default;

void DialWidget::setThemePalette(const ThemePalette& palette)
{
    m_inputs.tc = palette;
    inputsChanged();
}

void DialWidget::setLayers(const Layers& layers)
{
    if (layers == m_inputs.layers) return;
    m_inputs.layers = layers;
    // The band layout depends only on the layers and the ring style, so it is redone only when they change.
    m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
    inputsChanged();
}

void DialWidget::setViewDate(const QDateTime& viewDate)
{
    m_viewDate = viewDate;
    inputsChanged();
}

void DialWidget::setFace(const FaceStyle& face)
{
    const bool ringsChanged = face.rings != m_inputs.face.rings;
    m_inputs.face = face;
    if (ringsChanged) m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
    inputsChanged();
}

void DialWidget::setVerseOffset(int offset)
{
    m_inputs.verseOffset = offset;
    inputsChanged();
}

void DialWidget::setBgFill(bool on)
{
    m_inputs.bgFill = on;
    inputsChanged();
}

void DialWidget::setArtXform(const ArtTransform& xform)
{
    m_inputs.artXform = xform;
    inputsChanged();
}

void DialWidget::setTranslator(const Translator& translator)
{
    m_inputs.translator = translator;
    inputsChanged();
}

void DialWidget::inputsChanged()
{
    update();
}

DialInputs DialWidget::inputsNow(const QDateTime& now) const
{
    DialInputs in = m_inputs;
    in.viewDate = m_viewDate.isValid() ? m_viewDate : now;
    return in;
}

Scene DialWidget::currentScene() const
{
    const QDateTime now = m_clock.now();
    return buildDial(inputsNow(now), now).scene;
}

QRect DialWidget::dialRect() const
{
    const int side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void DialWidget::paintEvent(QPaintEvent*)
{
    const QDateTime now = m_clock.now();
    m_last = buildDial(inputsNow(now), now);
    m_pickIndex.reset();
    QPainter p(this);
    m_painter.paint(p, m_last.scene, dialRect(), devicePixelRatioF());
}

void DialWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a dial someone can see costs a redraw a second; a minimised or hidden window gets a hide event.
    if (!m_tick.isActive()) m_tick = m_ticker.subscribeTick([this] { update(); });
}

void DialWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_tick.reset();
}

std::optional<PickRecord> DialWidget::pickAtWidgetPoint(QPointF point) const
{
    const QRectF r = dialRect();
    if (r.isEmpty() || !r.contains(point)) return std::nullopt;
    const QPointF scenePoint((point.x() - r.left()) / r.width() * m_last.scene.width,
                             (point.y() - r.top()) / r.height() * m_last.scene.height);
    if (!m_pickIndex) m_pickIndex.emplace(m_last.scene);
    return m_last.pickOf(m_pickIndex->pickAt(scenePoint));
}

void DialWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressAt = event->position();
    event->accept();
}

void DialWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<QPointF> pressAt = std::exchange(m_pressAt, std::nullopt);
    event->accept();
    if (event->button() != Qt::LeftButton || !pressAt) return;
    if (QLineF(*pressAt, event->position()).length() > kTapSlop) return;
    if (const std::optional<PickRecord> pick = pickAtWidgetPoint(event->position())) emit picked(*pick);
}

void DialWidget::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(pickAtWidgetPoint(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

} // namespace hl
