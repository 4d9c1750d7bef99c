#pragma once

#include "scene/scene.h"

#include <QString>
#include <QWidget>

namespace hl {

/// One of the dial's glyphs drawn alone in a small square, as the sheets, the calendar and the guide show a
/// feast, a season or an hour of prayer.
/// A glyph of the dial's glyph library on a square tile: 30 px with the glyph at 24, or 32 px with it at 26.
class GlyphTile final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlyphTile)

public:
    /// A `side` px square tile with `kind` centred in it, `glyphSize` px across (the side less 3 px on each side
    /// when not given).
    GlyphTile(const QString& kind, const QString& color, int side = 30, int glyphSize = 0, QWidget* parent = nullptr);

    void setGlyph(const QString& kind, const QString& color);
    const QString& glyph() const { return m_kind; }
    /// The palette colour string the glyph is drawn in.
    const QString& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_kind;
    QString m_color;
    int m_glyphSize;
    Scene m_scene;
};

} // namespace hl
