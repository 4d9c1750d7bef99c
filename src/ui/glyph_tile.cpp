#include "ui/glyph_tile.h"

#include "dial/glyphs.h"
#include "scene/scene_render.h"

#include <QEvent>
#include <QPainter>

namespace hl {

GlyphTile::GlyphTile(const QString& kind, ThemeColor color, int side, int glyphSize, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_color(color)
    , m_glyphSize(glyphSize > 0 ? glyphSize : side - 6)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    rebuild();
}

void GlyphTile::setGlyph(const QString& kind, ThemeColor color)
{
    m_kind = kind;
    m_color = color;
    rebuild();
}

void GlyphTile::rebuild()
{
    // The tile's view box is its own size; the glyph is a drawing of scene nodes, coloured by text.
    const int side = width();
    m_scene = Scene();
    m_scene.width = side;
    m_scene.height = side;
    addGlyph(m_scene.root, m_kind, side / 2.0, side / 2.0, m_glyphSize, color());
    update();
}

void GlyphTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintScene(m_scene, p, QRectF(rect()));
}

void GlyphTile::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) rebuild();
}

} // namespace hl
