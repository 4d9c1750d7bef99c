#include "ui/glyph_tile.h"

#include "dial/glyphs.h"
#include "scene/scene_render.h"

#include <QPainter>

namespace hl {

GlyphTile::GlyphTile(const QString& kind, const QString& color, int side, int glyphSize, QWidget* parent)
    : QWidget(parent)
    , m_glyphSize(glyphSize > 0 ? glyphSize : side - 6)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGlyph(kind, color);
}

void GlyphTile::setGlyph(const QString& kind, const QString& color)
{
    m_kind = kind;
    m_color = color;
    // The tile's view box is its own size.
    const int side = width();
    m_scene = Scene();
    m_scene.width = side;
    m_scene.height = side;
    addGlyph(m_scene.root, kind, side / 2.0, side / 2.0, m_glyphSize, color);
    update();
}

void GlyphTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintScene(m_scene, p, QRectF(rect()));
}

} // namespace hl
