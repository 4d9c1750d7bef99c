/*
 * Helpers that turn palette colours and sizes into what Qt widgets take: a style-sheet colour, a
 * pixel-sized font, and the test for a keyboard-driven focus ring.
 */
#include "ui/style.h"

#include "util/css_color.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hl {

QString qssColor(QStringView paletteColor)
{
    const QColor c = cssColor(paletteColor);
    // The alpha goes out as the 0–255 integer that QColor holds.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QFont pixelFont(const QWidget* widget, double px, int weight, double letterSpacing)
{
    QFont f = widget ? widget->font() : QFont();
    // Rounded to whole pixels and kept at least 1, so 0.4 px gives 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

bool showsFocusRing(const QWidget* widget)
{
    // Qt sets this window attribute once the keyboard has moved the focus.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace hl
