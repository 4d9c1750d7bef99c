#pragma once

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

/// The one focus ring of the interface: a line of the theme's focus colour, 2 px wide, just inside `area`,
/// with `radius` corners (half the height or more makes it round).
void paintFocusRing(QPainter& painter, const QRectF& area, double radius);

} // namespace hl
