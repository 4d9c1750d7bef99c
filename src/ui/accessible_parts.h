#pragma once

class QAbstractButton;
class QString;
class QWidget;

namespace hl {

// What a widget is to a screen reader where its class alone does not say it. Each mark is made once, right
// after the widget is made and before it is first shown, because a screen reader's view of a widget is
// made the first time it is asked for and kept.

/// The text that names the overlay it lies in: a screen reader announces the overlay by it on opening.
void markDialogTitle(QWidget* widget);
/// The text that an overlay it lies in announces after its name: the message of a notice or a question.
void markDialogMessage(QWidget* widget);
/// The marked title and message of the dialog content under `root`, empty when none is marked: for a
/// window of its own that shows such content, whose title and description they become.
QString dialogTitleIn(const QWidget* root);
QString dialogMessageIn(const QWidget* root);

/// A glyph or picture that only decorates (an arrow, a check mark, a dove): not exposed at all.
void hideFromAssistiveTools(QWidget* widget);

/// A checkable button that is one of a set of which one is chosen (a dial card, a repeat chip): a radio
/// button to a screen reader, checked when chosen.
void markSingleChoice(QAbstractButton* button);
/// A checkable button that opens and closes what follows it (a group heading): an expandable button,
/// expanded while checked, rather than a check box.
void markExpandable(QAbstractButton* button);

/// A widget whose screen-reader view its own screen provides (a day of the calendar's table): the kit's
/// views of buttons and labels leave it alone.
void markOwnView(QWidget* widget);

/// A text that counts (a countdown, a clock with seconds): named once by `name`, its changing text is its
/// value, read when a screen reader asks for it and never announced as a change. Call again with the new
/// name when the language changes.
void markAsValue(QWidget* label, const QString& name);

/// A button whose content only shows what its accessible name says (a card's title and tagline, a row's
/// label and value): a screen reader reads the name alone, not the name and then each text again.
void markContentShownOnly(QAbstractButton* button);

/// Sets the accessible name or description only when it differs: Qt announces every call as a change, and a
/// text set again on each tick of a clock would be read out again and again.
void setAccessibleNameQuietly(QWidget* widget, const QString& name);
void setAccessibleDescriptionQuietly(QWidget* widget, const QString& description);

/// Installs the screen-reader views of the kit's labels, overlays and containers, and of the window under an
/// overlay. Installing
/// twice changes nothing; the kit's overlays and labels install it themselves when first made.
void installAccessibleParts();

namespace accessible_parts {
/// The marks, each a dynamic property of its own, so that a widget may carry several (a card that is one
/// of a set and shows only its name).
inline constexpr const char* kTitle = "hlDialogTitle";
inline constexpr const char* kMessage = "hlDialogMessage";
inline constexpr const char* kDecoration = "hlDecoration";
inline constexpr const char* kSingleChoice = "hlSingleChoice";
inline constexpr const char* kExpandable = "hlExpandable";
inline constexpr const char* kValue = "hlValue";
inline constexpr const char* kOwnView = "hlOwnAccessibleView";
inline constexpr const char* kContentShownOnly = "hlContentShownOnly";
/// Whether `widget` carries the mark `part`.
bool isMarked(const QWidget* widget, const char* part);
/// Whether an open overlay of its window lies over `widget`: it does not show to a screen reader then.
bool isCovered(const QWidget* widget);
} // namespace accessible_parts

} // namespace hl
