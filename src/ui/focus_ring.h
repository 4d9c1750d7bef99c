#pragma once

#include "ui/theme.h"

#include <optional>

class QColor;
class QCoreApplication;
class QPainter;
class QRectF;
class QWidget;

namespace hl {

/// Starts telling keyboard use from pointer use, for the whole application: a key press puts the keyboard
/// in use, a press of the mouse, a finger or a pen ends it, and the widget with the focus is redrawn when
/// that changes. Installing twice changes nothing.
void trackInputModality(QCoreApplication& app);

/// Whether the keyboard is in use: a key was pressed since the pointer was last pressed.
bool isKeyboardInUse();

/// Whether `widget` shows its focus ring now: it has the focus and the keyboard is in use. A pointer user
/// sees none; a keyboard user sees where the keys go.
bool showsFocusRing(const QWidget* widget);

/// The one focus ring of the interface: a line 2 px wide just inside `area`, with `radius` corners (half the
/// height or more makes it round), in `focusRingColor` of the fill `on` it is drawn over; without one it is
/// drawn over a surface of the screens (`bg`, `bg2`, `face`, `panel`), which the theme's `focus` colour
/// stands out of.
void paintFocusRing(QPainter& painter, const QRectF& area, double radius,
                    std::optional<ThemeColor> on = std::nullopt);

/// The colour of a focus ring over `background` (a fill over the window's `bg`, when translucent): the
/// theme's `focus` colour where it stands out from it by 3:1 or more (as on every surface), else the
/// theme's `bg`, else black or white, whichever stands out more (a ring on a gold button).
QColor focusRingColor(const QColor& background);

/// The contrast ratio of two colours as the web's accessibility guidelines define it, 1 to 21; a translucent
/// `front` counts as laid over `back`.
double contrastRatio(const QColor& front, const QColor& back);

} // namespace hl
