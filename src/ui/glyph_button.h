#pragma once

#include <QAbstractButton>
#include <QColor>

namespace hl {

/// A round button that shows one glyph ("🕊", "◐", "⚙", "✕"): a circle of `diameter` px centred in the
/// widget, which may be larger to give the pointer more room than the eye sees. Glyph-only, so it must be
/// given an accessible name. Keyboard focus draws a ring in the glyph's colour.
class GlyphButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlyphButton)

public:
    struct Look {
        int diameter = 36;
        int glyphPx = 19;
        int touchMargin = 0;  ///< extra pressable room around the circle, on every side
        QColor glyph;         ///< the glyph's colour
        QColor fill;          ///< the circle's fill; invalid for none
        QColor border;        ///< a 1 px ring; invalid for none
        double pressedOpacity = 0.6;
    };

    GlyphButton(const QString& glyph, const QString& accessibleName, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return m_look; }
    /// Where the visible circle sits inside the widget.
    QRect circleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    Look m_look;
};

} // namespace hl
