#pragma once

class QCoreApplication;

namespace hl {

/// Makes Return and Enter press the focused button anywhere in the application, as Space does. Qt lets them
/// press only a dialog's default button, so a keyboard user who tabs to a round glyph button or a layer
/// toggle and presses Enter would otherwise get nothing. Widgets with their own Enter handling are not
/// buttons and keep it. Enter with a modifier is left to the widget. Installing twice changes nothing.
void letEnterPressButtons(QCoreApplication& app);

} // namespace hl
