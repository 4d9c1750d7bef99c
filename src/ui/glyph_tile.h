#pragma once

#include "scene/scene.h"
#include "ui/metrics.h"
#include "ui/theme.h"

#include <QString>
#include <QWidget>

namespace hl {

/// One of the dial's glyphs drawn alone on a square tile, as the sheets, the calendar and the guide show a
/// feast, a season or an hour of prayer: 30 px with the glyph at 24, or 32 px with it at 26. The glyph is in
/// a colour of the theme in force, and follows a change of theme.
class GlyphTile final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlyphTile)

public:
    /// A `side` px square tile with `kind` centred in it, `glyphSize` px across (the side less 3 px on each
    /// side when not given).
    GlyphTile(const QString& kind, ThemeColor color, int side = metrics::kTile, int glyphSize = 0,
              QWidget* parent = nullptr);

    void setGlyph(const QString& kind, ThemeColor color);
    const QString& glyph() const { return m_kind; }
    ThemeColor colorName() const { return m_color; }
    /// The palette colour text the glyph is drawn in now.
    QString color() const { return Theme::current().text(m_color); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QString m_kind;
    ThemeColor m_color;
    int m_glyphSize;
    Scene m_scene;
};

} // namespace hl
