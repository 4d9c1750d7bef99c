#pragma once

namespace hl {

/// Makes a screen reader's "press" or "toggle" of any button act as a click. Qt's own accessible button
/// flips a checkable button's state without a click, and this interface reacts to clicks: a screen-reader
/// user who chose a dial card, a language or a layer toggle would see its mark move and nothing happen.
/// Install once, after the QApplication exists.
void letAssistiveToolsClickButtons();

} // namespace hl
