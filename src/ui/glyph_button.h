#pragma once

#include "ui/metrics.h"
#include "ui/theme.h"

#include <QAbstractButton>

#include <optional>

namespace hl {

/// A round button that shows one glyph ("🕊", "◐", "⚙", "✕"): a circle of `diameter` px centred in
/// the widget, which may be larger to give the pointer more room than the eye sees. Glyph-only, so it must be
/// given an accessible name. With the keyboard in use, its focus shows as the focus ring round the circle.
class GlyphButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlyphButton)

public:
    struct Look {
        int diameter = metrics::kGlyphButton;
        double glyphPx = metrics::kTextGlyph;
        int touchMargin = 0; ///< extra pressable room around the circle, on every side
        ThemeColor glyph = ThemeColor::InkDim;
        std::optional<ThemeColor> fill = std::nullopt;
        std::optional<ThemeColor> border = std::nullopt; ///< a 1 px ring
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
