/*
 * Drives the calendar dialog the way a user would, by clicking, typing and pressing keys through a
 * test fixture, and checks the month grid, the day view, the reminder editor and the confirm
 * dialogs against what the fixture's store and notification service record. Helper functions read
 * back what a person perceives: a day cell's row and column from where it is drawn, a widget's
 * accessible name, and the controls Tab can reach. Each test builds its own fixture and opens the
 * dialog before acting. Reminders are added to the store before opening, so the grid draws their
 * marks from the start. Several tests advance the fixture's frame clock by ModalOverlay::kFadeMs
 * between opening an overlay and acting on it.
 */
#include "screens/calendar/calendar_dialog.h"

#include "calendar/tables.h"
#include "screens/calendar/day_view.h"
#include "screens/calendar/month_view.h"
#include "screens/calendar/reminder_editor.h"
#include "screens/calendar/time_stepper.h"
#include "support/pixels.h"
#include "support/qt_printers.h"
#include "ui/confirm_dialog.h"
#include "util/css_color.h"

#include "calendar_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace hl {
namespace {

using test::CalendarFixture;

// Where a person sees a day: its row and column in the grid, read from where the cell is drawn.
QPoint gridPosition(const DayCell* cell)
{
    // The column comes from the cell's centre, not its left edge, so a cell whose edge lies on a
    // column boundary still falls inside its column. For example, with a parent 350 wide, a cell
    // spanning x 300 to 350 has centre 325, and 325 * 7 / 350 gives column 6 by integer division.
    const QRect g = cell->geometry();
    return {g.center().x() * 7 / cell->parentWidget()->width(), g.y() / DayCell::kHeight};
}

// Defaults to no repeat at 18:00. Passing std::nullopt as the time gives an untimed reminder,
// which the day view shows as "--" and the editor opens at 09:00. The title is "Choir " followed
// by the id, so a row can be matched to the reminder it shows.
Reminder reminderOn(const QString& id, const QString& date, Repeat repeat = Repeat::None,
                    std::optional<QString> time = QStringLiteral("18:00"))
{
    return {.id = id, .title = QStringLiteral("Choir ") + id, .date = date, .time = time, .repeat = repeat};
}

// What a screen reader says for a widget.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface yields an empty name, so the name checks fail
    // instead of dereferencing null.
    return a ? a->text(QAccessible::Name) : QString();
}

// The controls Tab reaches in the calendar's sheet as it stands.
QList<QWidget*> tabStops(const CalendarDialog& dialog)
{
    QList<QWidget*> stops;
    // findChildren searches the whole tree under the overlay, and views that are not current stay
    // children while hidden. The isVisible test keeps the list to the view on screen now.
    for (QWidget* w : dialog.overlay()->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) stops << w;
    return stops;
}

TEST(CalendarMonth, GridShapesFollowTheFirstWeekdayAndTheMonthLength)
{
    // rows is the ceiling of (leading + days) / 7. For example, 6 leading cells plus 31 days make
    // 37 cells and so 6 rows, while 0 plus 28 fill exactly 4 rows. A leading count of 0 means the
    // month starts in the grid's first column.
    struct Case {
        QDate month;
        int leading; ///< empty cells before the 1st
        int days;
        int rows;
    };
    const Case cases[] = {
        {.month = QDate(2024, 9, 1), .leading = 0, .days = 30, .rows = 5}, // starts on a Sunday
        {.month = QDate(2025, 3, 1), .leading = 6, .days = 31, .rows = 6}, // 31 days from a Saturday
        {.month = QDate(2024, 2, 1), .leading = 4, .days = 29, .rows = 5}, // leap February
        {.month = QDate(2026, 2, 1), .leading = 0, .days = 28, .rows = 4}, // a February of four full weeks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        // The fixture date is nine days into the month under test, so today lies in that month and
        // the dialog opens on it.
        CalendarFixture f(c.month.addDays(9));
        f.open();
        const MonthView* month = f.dialog->monthView();
        EXPECT_EQ(month->title(), QStringLiteral("%1/%2").arg(c.month.month()).arg(c.month.year()));
        int shown = 0;
        // Cells up to 31 exist in every month but are hidden past the month's end, so counting the
        // visible ones gives the month's length.
        for (int day = 1; day <= 31; ++day)
            shown += month->dayCell(day)->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.days);
        EXPECT_EQ(gridPosition(month->dayCell(1)), QPoint(c.leading, 0));
        EXPECT_EQ(gridPosition(month->dayCell(c.days)).y(), c.rows - 1) << "rows";
        // The grid's height is exactly rows times kHeight, so a four-row month leaves no empty
        // fifth or sixth row.
        EXPECT_EQ(month->dayCell(1)->parentWidget()->height(), c.rows * DayCell::kHeight);
    }
}

TEST(CalendarMonth, ThirtyFirstMonthFromSaturdayEndsWithARowOfTwo)
{
    CalendarFixture f(QDate(2025, 3, 14));
    f.open();
    const MonthView* month = f.dialog->monthView();
    // With 6 leading cells, the 29th is cell index 34 (row 4, column 6) and the 30th is index 35,
    // the first cell of row 5.
    EXPECT_EQ(gridPosition(month->dayCell(29)), QPoint(6, 4));
    EXPECT_EQ(gridPosition(month->dayCell(30)), QPoint(0, 5));
    EXPECT_EQ(gridPosition(month->dayCell(31)), QPoint(1, 5));
}

TEST(CalendarMonth, ArrowsRollOverTheYearBothWays)
{
    CalendarFixture f(QDate(2024, 2, 10));
    f.open();
    MonthView* month = f.dialog->monthView();
    // Two steps back from the second month land on the last month of the previous year. One step
    // forward and then eleven more walk through a whole year to its last month, and one more
    // crosses into the next year.
    f.click(month->previousButton());
    f.click(month->previousButton());
    EXPECT_EQ(month->title(), "12/2023");
    f.click(month->nextButton());
    EXPECT_EQ(month->title(), "1/2024");
    for (int i = 0; i < 11; ++i)
        f.click(month->nextButton());
    EXPECT_EQ(month->title(), "12/2024");
    f.click(month->nextButton());
    EXPECT_EQ(month->title(), "1/2025");
    EXPECT_EQ(f.dialog->selectedDay(), QDate(2024, 2, 10)) << "turning the page selects nothing";
    // The cell numbered 10 in the month now shown is not the selected day, since the selection
    // stays in the month it was made in.
    EXPECT_FALSE(month->dayCell(10)->marks().selected);
}

TEST(CalendarMonth, MarksTodayFeastsAndRemindersOnTheirOwnDatesOnly)
{
    CalendarFixture f(QDate(2024, 3, 5));
    // Weekly: it rings every Sunday, yet it belongs to 10 March alone.
    f.store.addReminder(reminderOn(QStringLiteral("a"), QStringLiteral("2024-03-10"), Repeat::Weekly));
    f.store.setTheme(QStringLiteral("ivory"));
    f.open();
    const MonthView* month = f.dialog->monthView();
    // The expected colours are looked up from the same theme name set on the store, so the test
    // follows the palette instead of fixing colour values.
    const ThemePalette& ivory = getThemePalette(u"ivory");

    EXPECT_TRUE(month->dayCell(5)->isToday());
    EXPECT_TRUE(month->dayCell(5)->marks().selected) << "today starts selected";
    EXPECT_TRUE(month->dayCell(10)->marks().reminders);
    for (int day : {3, 17, 24, 31}) {
        SCOPED_TRACE(day);
        EXPECT_FALSE(month->dayCell(day)->marks().reminders);
    }
    // Palm Sunday 24 March (green), Good Friday 29 March (red) and Easter 31 March (gold) in 2024.
    EXPECT_EQ(month->dayCell(24)->feastColor(), cssColor(ivory.green));
    EXPECT_EQ(month->dayCell(29)->feastColor(), cssColor(ivory.red));
    EXPECT_EQ(month->dayCell(31)->feastColor(), cssColor(ivory.gold));
    EXPECT_FALSE(month->dayCell(30)->marks().feast.has_value());

    EXPECT_EQ(spokenName(month->dayCell(31)), "Sunday, 3/31/2024, feast");
    EXPECT_EQ(spokenName(month->dayCell(10)), "Sunday, 3/10/2024, reminders");
    EXPECT_EQ(spokenName(month->dayCell(5)), "Tuesday, 3/5/2024, Today");
    // A cell with no mark reads its weekday and date alone, with no trailing suffix.
    EXPECT_EQ(spokenName(month->dayCell(6)), "Wednesday, 3/6/2024");
}

TEST(CalendarDay, PickingChristmasShowsItsFeastAndPreviewsItOnTheDial)
{
    CalendarFixture f(QDate(2024, 3, 5));
    f.open();
    MonthView* month = f.dialog->monthView();
    // Nine steps forward from the third month reach the twelfth. The ASSERT stops the test before
    // it clicks a cell in the wrong month.
    for (int i = 0; i < 9; ++i)
        f.click(month->nextButton());
    ASSERT_EQ(month->title(), "12/2024");
    f.click(month->dayCell(25));

    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    // Picking a day writes the store's viewDate as that day's local midnight. Moving the selection
    // in the month view does not write it (checked in the keyboard test below).
    EXPECT_EQ(f.store.settings().viewDate, QDate(2024, 12, 25).startOfDay()) << "local midnight of the day";
    const DayView* day = f.dialog->dayView();
    EXPECT_TRUE(day->isVisible());
    EXPECT_FALSE(month->isVisible());
    EXPECT_EQ(day->heading(), "12/25/2024");
    EXPECT_EQ(day->subLine(), "Wednesday · Winter");
    EXPECT_EQ(day->feastText(), "Christmas Christmas");
    // The expected verse comes from verseOfDay with an English translator, so the test follows the
    // verse table rather than a fixed text.
    EXPECT_EQ(day->verseText(), verseOfDay(Translator(u"en"), QDate(2024, 12, 25)).text);
    EXPECT_FALSE(day->verseText().isEmpty());
    EXPECT_TRUE(day->isEmptyShown());

    f.click(day->backButton());
    EXPECT_EQ(f.dialog->view(), CalendarView::Month);
    EXPECT_EQ(month->title(), "12/2024") << "back to the month it came from";
    f.click(month->dayCell(24));
    EXPECT_TRUE(f.dialog->dayView()->feastText().isEmpty()) << "Christmas Eve is no feast";

    f.press(Qt::Key_Escape);
    EXPECT_FALSE(f.dialog->isOpen());
    // Escape from the month view closes the whole dialog, and viewDate keeps the last day picked.
    EXPECT_EQ(f.store.settings().viewDate, QDate(2024, 12, 24).startOfDay()) << "the dial stays on the day";
}

TEST(CalendarDay, ListsTheDaysRemindersInStoredOrderWithTimeRepeatAndBell)
{
    CalendarFixture f(QDate(2024, 3, 5));
    Reminder late = reminderOn(QStringLiteral("late"), QStringLiteral("2024-03-05"), Repeat::Monthly);
    late.notify = true;
    Reminder early =
        reminderOn(QStringLiteral("early"), QStringLiteral("2024-03-05"), Repeat::None, std::nullopt);
    f.store.addReminder(late);
    f.store.addReminder(reminderOn(QStringLiteral("other"), QStringLiteral("2024-03-06")));
    // Stored in the order late, other, early. "other" is on a different day and must not be
    // listed, and the two listed keep this order although early has no time.
    f.store.addReminder(early);
    f.open();
    f.click(f.dialog->monthView()->dayCell(5));

    const QList<ReminderRow*> rows = f.dialog->dayView()->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), "Choir late") << "creation order, not time order";
    EXPECT_EQ(rows[0]->subLine(), "18:00 · Monthly · \U0001F514");
    EXPECT_EQ(rows[1]->title(), "Choir early");
    EXPECT_EQ(rows[1]->subLine(), "--");
    EXPECT_EQ(spokenName(rows[0]), "Choir late, 18:00 · Monthly · \U0001F514") << "read as one control";
    EXPECT_FALSE(f.dialog->dayView()->isEmptyShown());
}

// Opens the editor for a new reminder on 5 March 2024.
ReminderEditor* openNewEditor(CalendarFixture& f)
{
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void.
    f.open();
    f.click(f.dialog->monthView()->dayCell(5));
    f.click(f.dialog->dayView()->addButton());
    EXPECT_EQ(f.dialog->view(), CalendarView::Edit);
    return f.dialog->editor();
}

TEST(CalendarEditor, NewReminderOpensAtNineAndSavesWhatWasChosen)
{
    CalendarFixture f;
    ReminderEditor* editor = openNewEditor(f);
    EXPECT_EQ(editor->heading(), "New reminder");
    EXPECT_FALSE(editor->deleteButton()->isVisible());
    // A default-constructed EditorValues is what a new reminder must start with.
    EXPECT_EQ(editor->values(), EditorValues()) << "09:00, never, notify on, no title";
    EXPECT_TRUE(editor->repeatChip(Repeat::None)->isChecked());

    QTest::keyClicks(editor->titleField(), QStringLiteral("Pray"));
    // Starting from 09:00, minus on the hour gives 08 and plus on the minute adds five, giving
    // "08:05". The notify click turns off the switch, which starts on.
    f.click(editor->hourStepper()->minusButton());
    f.click(editor->minuteStepper()->plusButton());
    f.click(editor->repeatChip(Repeat::Yearly));
    f.click(editor->notifySwitch());
    EXPECT_FALSE(editor->repeatChip(Repeat::None)->isChecked()) << "one chip at a time";
    f.click(editor->saveButton());

    ASSERT_EQ(f.store.settings().reminders.size(), 1);
    const Reminder& saved = f.store.settings().reminders[0];
    EXPECT_EQ(saved.title, "Pray");
    EXPECT_EQ(saved.date, "2024-03-05");
    EXPECT_EQ(saved.time, "08:05");
    EXPECT_EQ(saved.repeat, Repeat::Yearly);
    EXPECT_FALSE(saved.notify);
    EXPECT_FALSE(saved.id.isEmpty());
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_FALSE(f.dialog->permissionNotice()->isOpen()) << "no notify, no question";
    // With notify off, the service's call log must hold no permission request.
    EXPECT_TRUE(f.service.calls.filter(QStringLiteral("request")).isEmpty());
    EXPECT_TRUE(f.dialog->monthView()->dayCell(5)->marks().reminders);
}

TEST(CalendarEditor, SteppersWrapAroundBothWays)
{
    struct Case {
        const char* name;
        bool hour;
        int from;
        bool up;
        const char* shows;
    };
    // Minutes move in steps of five and wrap between 55 and 00; hours wrap between 23 and 00.
    const Case cases[] = {
        {.name = "hour 00 down", .hour = true, .from = 0, .up = false, .shows = "23"},
        {.name = "hour 23 up", .hour = true, .from = 23, .up = true, .shows = "00"},
        {.name = "minute 00 down", .hour = false, .from = 0, .up = false, .shows = "55"},
        {.name = "minute 55 up", .hour = false, .from = 55, .up = true, .shows = "00"},
        {.name = "minute 30 up", .hour = false, .from = 30, .up = true, .shows = "35"},
    };
    CalendarFixture f;
    ReminderEditor* editor = openNewEditor(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeStepper* stepper = c.hour ? editor->hourStepper() : editor->minuteStepper();
        stepper->setValue(c.from);
        f.click(c.up ? stepper->plusButton() : stepper->minusButton());
        EXPECT_EQ(stepper->valueText(), c.shows);
    }
    // The keyboard turns them too.
    editor->hourStepper()->setValue(0);
    editor->hourStepper()->plusButton()->setFocus();
    // Down on the focused plus button lowers the hour from 0 to 23. Space then presses the focused
    // button, raising it back to 00.
    f.press(Qt::Key_Down);
    EXPECT_EQ(editor->hourStepper()->valueText(), "23");
    f.press(Qt::Key_Space);
    EXPECT_EQ(editor->hourStepper()->valueText(), "00");
}

TEST(CalendarEditor, EmptyTitleIsNewReminderWhenAddedAndStaysEmptyWhenEdited)
{
    struct Case {
        QString typed;
        QString stored;
    };
    // New titles are trimmed at both ends but keep inner newlines. An empty or whitespace-only
    // title is stored as "New reminder".
    const Case cases[] = {
        {.typed = QString(), .stored = QStringLiteral("New reminder")},
        {.typed = QStringLiteral("   "), .stored = QStringLiteral("New reminder")},
        {.typed = QStringLiteral("  Vespers\n"), .stored = QStringLiteral("Vespers")},
        {.typed = QStringLiteral("Lauds\nwith Anna"), .stored = QStringLiteral("Lauds\nwith Anna")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A fresh fixture per case, so exactly one reminder is stored and reminders[0] is the one
        // just saved.
        CalendarFixture f;
        ReminderEditor* editor = openNewEditor(f);
        editor->titleField()->setPlainText(c.typed);
        // Notify is switched off so the save raises no permission notice over the day view.
        f.click(editor->notifySwitch());
        f.click(editor->saveButton());
        ASSERT_EQ(f.store.settings().reminders.size(), 1);
        EXPECT_EQ(f.store.settings().reminders[0].title, c.stored);
    }

    CalendarFixture f;
    ReminderEditor* editor = openNewEditor(f);
    f.click(editor->notifySwitch());
    f.click(editor->saveButton());
    f.click(f.dialog->dayView()->rows().value(0));
    ASSERT_EQ(f.dialog->view(), CalendarView::Edit);
    EXPECT_EQ(editor->heading(), "Edit reminder");
    EXPECT_EQ(editor->titleField()->toPlainText(), "New reminder");
    editor->titleField()->setFocus();
    // Select-all and Backspace clear the stored default title; the two spaces then trim to an
    // empty title on save.
    f.press(Qt::Key_A, Qt::ControlModifier);
    f.press(Qt::Key_Backspace);
    QTest::keyClicks(editor->titleField(), QStringLiteral("  "));
    f.click(editor->saveButton());

    ASSERT_EQ(f.store.settings().reminders.size(), 1);
    EXPECT_EQ(f.store.settings().reminders[0].title, "") << "an edit is not replaced by the default";
    const ReminderRow* row = f.dialog->dayView()->rows().value(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title(), "");
    EXPECT_EQ(row->subLine(), "09:00");
    f.settle();
    // The first label is taken as the title and the second as the time, in child order. The time
    // sits lower, and the title keeps a non-zero height although it is empty.
    const QList<QLabel*> lines = row->findChildren<QLabel*>();
    ASSERT_GE(lines.size(), 2);
    EXPECT_GT(lines[1]->y(), lines[0]->y()) << "the empty title keeps its line above the time";
    EXPECT_GT(lines[0]->height(), 0);
}

TEST(CalendarEditor, OpensAReminderWithItsValuesAndCancelKeepsItUnchanged)
{
    CalendarFixture f;
    Reminder stored =
        reminderOn(QStringLiteral("r"), QStringLiteral("2024-03-05"), Repeat::Daily, QStringLiteral("21:35"));
    Reminder untimed =
        reminderOn(QStringLiteral("u"), QStringLiteral("2024-03-05"), Repeat::None, std::nullopt);
    f.store.addReminder(stored);
    // Added in this order, so row 0 is the timed daily reminder and row 1 the untimed one.
    f.store.addReminder(untimed);
    f.open();
    f.click(f.dialog->monthView()->dayCell(5));
    f.click(f.dialog->dayView()->rows().value(0));
    ReminderEditor* editor = f.dialog->editor();
    EXPECT_EQ(editor->values(),
              (EditorValues{
                  .title = "Choir r", .hour = 21, .minute = 35, .repeat = Repeat::Daily, .notify = false}));
    EXPECT_TRUE(editor->deleteButton()->isVisible());

    editor->titleField()->setPlainText(QStringLiteral("Changed"));
    f.click(editor->backButton());
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    // The back button discards the edit, so the stored title is unchanged.
    EXPECT_EQ(f.store.settings().reminders[0].title, "Choir r");

    // The editor pointer taken above is reused, since the same editor is loaded with the second
    // reminder.
    f.click(f.dialog->dayView()->rows().value(1));
    EXPECT_EQ(editor->values().hour, 9) << "a reminder without a time opens at 09:00";
    EXPECT_EQ(editor->values().minute, 0);

    ASSERT_EQ(QApplication::focusWidget(), editor->titleField()) << "the editor starts in its title";
    f.press(Qt::Key_Escape);
    // With nothing typed, Escape leaves the editor for the day view and does not close the dialog.
    EXPECT_TRUE(f.dialog->isOpen()) << "Escape in the editor steps back one view only";
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
}

// Escape leaves the editor for the day without a word when nothing was typed, and asks when something was;
// Delete asks too. Either question, answered No, leaves everything as it was.
TEST(CalendarEditor, EscapeAndDeleteAskBeforeAnythingTypedOrSavedIsLost)
{
    CalendarFixture f;
    f.store.addReminder(reminderOn(QStringLiteral("x"), QStringLiteral("2024-03-12")));
    f.open();
    f.click(f.dialog->monthView()->dayCell(12));
    // ASSERT inside this lambda only returns from the lambda, so a failure there lets the test go
    // on. The frame advance lets the view change finish fading before the next key.
    const auto openReminder = [&] {
        f.click(f.dialog->dayView()->rows().value(0));
        f.frames.advance(ModalOverlay::kFadeMs);
        ASSERT_EQ(f.dialog->view(), CalendarView::Edit);
    };
    ReminderEditor* editor = f.dialog->editor();

    openReminder();
    f.press(Qt::Key_Escape);
    EXPECT_EQ(f.dialog->view(), CalendarView::Day) << "nothing typed, nothing asked";
    EXPECT_TRUE(!editor->question() || !editor->question()->isOpen());

    openReminder();
    const QString saved = editor->values().title;
    // The typed text is appended to the loaded title, so the expected value below is the saved
    // title plus the new words.
    QTest::keyClicks(editor->titleField(), QStringLiteral(" at seven"));
    f.press(Qt::Key_Escape);
    ASSERT_NE(editor->question(), nullptr);
    ASSERT_TRUE(editor->question()->isOpen());
    EXPECT_EQ(editor->question()->title(), "Discard what you typed?");
    EXPECT_EQ(f.dialog->view(), CalendarView::Edit);
    // The question finishes fading in before Escape answers it No.
    f.frames.advance(ModalOverlay::kFadeMs);
    f.press(Qt::Key_Escape); // no
    EXPECT_FALSE(editor->question()->isOpen());
    EXPECT_EQ(f.dialog->view(), CalendarView::Edit);
    EXPECT_EQ(editor->values().title, saved + " at seven");
    EXPECT_EQ(QApplication::focusWidget(), editor->titleField()) << "back where the typing was";
    // A second Escape asks again, and confirming this time discards the typing and returns to the
    // day view.
    f.press(Qt::Key_Escape);
    f.click(editor->question()->confirmButton()); // yes
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_EQ(f.store.settings().reminders.value(0).title, saved) << "the stored text stays";
    EXPECT_TRUE(f.dialog->dayView()->isAncestorOf(QApplication::focusWidget()));

    openReminder();
    f.click(editor->deleteButton());
    ASSERT_TRUE(editor->question()->isOpen());
    EXPECT_EQ(editor->question()->title(), "Delete this reminder?");
    // Cancel on the delete question keeps both the reminder and the editor.
    f.click(editor->question()->cancelButton());
    EXPECT_EQ(f.store.settings().reminders.size(), 1) << "No deletes nothing";
    EXPECT_EQ(f.dialog->view(), CalendarView::Edit);
}

TEST(CalendarEditor, DeleteReturnsToTheDayAndItsDotGoes)
{
    CalendarFixture f;
    f.store.addReminder(reminderOn(QStringLiteral("x"), QStringLiteral("2024-03-12")));
    f.open();
    MonthView* month = f.dialog->monthView();
    ASSERT_TRUE(month->dayCell(12)->marks().reminders);
    f.click(month->dayCell(12));
    f.click(f.dialog->dayView()->rows().value(0));
    f.click(f.dialog->editor()->deleteButton());
    // Confirming the delete removes the reminder, returns to the day view and shows its empty
    // state.
    f.click(f.dialog->editor()->question()->confirmButton());

    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_TRUE(f.store.settings().reminders.isEmpty());
    EXPECT_TRUE(f.dialog->dayView()->isEmptyShown());
    EXPECT_TRUE(f.dialog->dayView()->rows().isEmpty());
    f.click(f.dialog->dayView()->backButton());
    EXPECT_FALSE(month->dayCell(12)->marks().reminders);
    // Once the day has no reminders, its spoken name drops the reminders suffix as well as the
    // dot.
    EXPECT_EQ(spokenName(month->dayCell(12)), "Tuesday, 3/12/2024");
}

TEST(CalendarEditor, SavingWithNotifyWithoutPermissionSavesThenShowsTheNotice)
{
    CalendarFixture f;
    ReminderEditor* editor = openNewEditor(f);
    QTest::keyClicks(editor->titleField(), QStringLiteral("Compline"));
    f.click(editor->repeatChip(Repeat::Weekly));
    f.click(editor->saveButton());

    // The service's call log must begin with "get" then "request". Notify starts on, so saving
    // asks for permission even though nothing was changed.
    EXPECT_EQ(f.service.calls.mid(0, 2), (QStringList{"get", "request"})) << "asked before the save";
    ASSERT_EQ(f.store.settings().reminders.size(), 1);
    EXPECT_TRUE(f.store.settings().reminders[0].notify) << "notify stays on";
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_EQ(f.dialog->dayView()->rows().value(0)->subLine(), "09:00 · Weekly · \U0001F514");

    ConfirmDialog* notice = f.dialog->permissionNotice();
    EXPECT_TRUE(notice->isOpen());
    EXPECT_EQ(notice->title(), "Notifications off");
    EXPECT_EQ(notice->message(), "Notifications aren't authorized. The reminder is saved but won't ring.");
    EXPECT_EQ(notice->confirmButton()->text(), "OK");
    EXPECT_FALSE(notice->cancelButton()->isVisible());
    // The notice fades in fully before Escape closes it; Escape must then leave the dialog itself
    // open.
    f.frames.advance(ModalOverlay::kFadeMs);

    f.press(Qt::Key_Escape);
    EXPECT_FALSE(notice->isOpen());
    EXPECT_TRUE(f.dialog->isOpen()) << "Escape closes only the top overlay";

    // A permission granted: no notice.
    f.service.granted = true;
    // The add button reopens the same editor for a new reminder, and with permission granted the
    // save raises no notice.
    f.click(f.dialog->dayView()->addButton());
    f.click(editor->saveButton());
    EXPECT_FALSE(notice->isOpen());
    EXPECT_EQ(f.store.settings().reminders.size(), 2);
}

TEST(CalendarEditor, APermissionAnswerThatComesLaterStillShowsTheNotice)
{
    CalendarFixture f;
    // With answers deferred, the permission reply is held until releaseAll, so the save must not
    // wait for it and the notice can appear only afterwards.
    f.service.deferAnswers = true;
    ReminderEditor* editor = openNewEditor(f);
    f.click(editor->saveButton());
    EXPECT_EQ(f.store.settings().reminders.size(), 1) << "saved without waiting for the answer";
    EXPECT_FALSE(f.dialog->permissionNotice()->isOpen());
    f.service.releaseAll();
    EXPECT_TRUE(f.dialog->permissionNotice()->isOpen());
    f.click(f.dialog->permissionNotice()->confirmButton());
    EXPECT_FALSE(f.dialog->permissionNotice()->isOpen());
    EXPECT_TRUE(f.dialog->isOpen());
}

TEST(CalendarDialogState, ReopensInTheMonthViewOnTheMonthLastShown)
{
    CalendarFixture f;
    QSignalSpy closed(f.dialog, &CalendarDialog::closed);
    f.open();
    MonthView* month = f.dialog->monthView();
    f.click(month->nextButton());
    f.click(month->nextButton());
    f.click(month->dayCell(7));
    ASSERT_EQ(f.dialog->view(), CalendarView::Day);
    // The point (3, 3) lies on the backdrop, outside the card, so the click closes the dialog and
    // emits closed once.
    QTest::mouseClick(f.dialog->overlay(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(f.dialog->isOpen()) << "a click on the backdrop closes it";
    EXPECT_EQ(closed.count(), 1);
    f.frames.advance(ModalOverlay::kFadeMs);

    f.open();
    // Reopening always starts in the month view, on the month shown when the dialog closed, with
    // the picked day selected and focused.
    EXPECT_EQ(f.dialog->view(), CalendarView::Month);
    EXPECT_TRUE(month->isVisible());
    EXPECT_EQ(month->title(), "5/2024");
    EXPECT_TRUE(month->dayCell(7)->marks().selected);
    EXPECT_EQ(QApplication::focusWidget(), month->dayCell(7)) << "the keyboard starts on the selected day";
}

// A reminder's notification opens the calendar on its day; it never throws away a reminder being written.
TEST(CalendarDialogState, OpensOnADayAndLeavesAnEditorAlone)
{
    CalendarFixture f;
    // openOn goes straight to the day view and moves viewDate there. Going back then shows that
    // day's month.
    f.dialog->openOn(QDate(2024, 12, 25));
    ASSERT_TRUE(f.dialog->isOpen());
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_EQ(f.dialog->dayView()->day(), QDate(2024, 12, 25));
    EXPECT_EQ(f.store.settings().viewDate.date(), QDate(2024, 12, 25)) << "the dial shows the day";
    f.click(f.dialog->dayView()->backButton());
    EXPECT_EQ(f.dialog->monthView()->title(), "12/2024");

    f.dialog->openOn(QDate(2025, 1, 6)); // turns to another day while open
    EXPECT_EQ(f.dialog->dayView()->day(), QDate(2025, 1, 6));
    f.click(f.dialog->dayView()->addButton());
    QTest::keyClicks(f.dialog->editor()->titleField(), QStringLiteral("Epiphany"));
    // While the editor is open, openOn changes nothing, and the typed title survives.
    f.dialog->openOn(QDate(2025, 2, 2));
    EXPECT_EQ(f.dialog->view(), CalendarView::Edit);
    EXPECT_EQ(f.dialog->editor()->values().title, QStringLiteral("Epiphany"));
}

TEST(CalendarDialogState, KeyboardMovesTheSelectionPagesMonthsAndOpensTheDay)
{
    CalendarFixture f(QDate(2024, 3, 5));
    const QDateTime before = f.store.settings().viewDate;
    f.open();
    MonthView* month = f.dialog->monthView();
    ASSERT_EQ(QApplication::focusWidget(), month->dayCell(5));

    struct Step {
        Qt::Key key;
        QDate selected;
    };
    // Right and Left move one day, Down and Up seven. Up from the 6th crosses into the previous
    // month, landing on its 28th, seven days back in a 29-day month. PageDown and PageUp keep the
    // day number and change the month.
    const Step steps[] = {{.key = Qt::Key_Right, .selected = QDate(2024, 3, 6)},
                          {.key = Qt::Key_Down, .selected = QDate(2024, 3, 13)},
                          {.key = Qt::Key_Up, .selected = QDate(2024, 3, 6)},
                          {.key = Qt::Key_Up, .selected = QDate(2024, 2, 28)},
                          {.key = Qt::Key_Left, .selected = QDate(2024, 2, 27)},
                          {.key = Qt::Key_PageDown, .selected = QDate(2024, 3, 27)},
                          {.key = Qt::Key_PageUp, .selected = QDate(2024, 2, 27)}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.selected.toString(Qt::ISODate).toStdString());
        f.press(s.key);
        EXPECT_EQ(f.dialog->selectedDay(), s.selected);
        // The shown month follows the selection, and focus moves onto the newly selected cell.
        EXPECT_EQ(f.dialog->shownMonth(), QDate(s.selected.year(), s.selected.month(), 1));
        EXPECT_EQ(QApplication::focusWidget(), month->dayCell(s.selected.day()));
    }
    EXPECT_EQ(f.store.settings().viewDate, before) << "moving the selection previews nothing";

    // Tab passes the grid in one step: "‹", "›" and the selected day.
    const QList<QWidget*> stops = tabStops(*f.dialog);
    // Only the selected day cell is a tab stop in the grid, so the month view offers three stops.
    // Tab from that cell reaches the previous button, and Backtab returns to the cell.
    EXPECT_EQ(stops.size(), 3);
    f.press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), month->previousButton());
    f.press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), month->dayCell(27));

    // Return opens the selected day and writes viewDate; focus lands on the back button, so Enter
    // activates it and returns to the month.
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.dialog->view(), CalendarView::Day);
    EXPECT_EQ(f.store.settings().viewDate, QDate(2024, 2, 27).startOfDay());
    EXPECT_EQ(QApplication::focusWidget(), f.dialog->dayView()->backButton());
    f.press(Qt::Key_Enter);
    EXPECT_EQ(f.dialog->view(), CalendarView::Month);
    f.press(Qt::Key_Escape);
    EXPECT_FALSE(f.dialog->isOpen());
}

TEST(CalendarDialogState, EveryControlOfEveryViewHasASpokenName)
{
    CalendarFixture f;
    f.store.addReminder(reminderOn(QStringLiteral("a"), QStringLiteral("2024-03-05")));
    f.open();
    // Every tab stop of the current view must have a non-blank spoken name, and none may start
    // with that glyph. The class name is streamed to show which widget failed.
    const auto checkNames = [&f](const char* view) {
        SCOPED_TRACE(view);
        const QList<QWidget*> stops = tabStops(*f.dialog);
        EXPECT_FALSE(stops.isEmpty());
        for (QWidget* w : stops) {
            const QString name = spokenName(w);
            EXPECT_FALSE(name.trimmed().isEmpty()) << w->metaObject()->className();
            EXPECT_FALSE(name.startsWith(QChar(0x2039))) << "a glyph is not read out";
        }
    };
    checkNames("month");
    f.click(f.dialog->monthView()->dayCell(5));
    checkNames("day");
    f.click(f.dialog->dayView()->rows().value(0));
    checkNames("editor");
    EXPECT_EQ(spokenName(f.dialog->editor()->hourStepper()->plusButton()), "Increase hour");
    // The day view's back button is named after the view it returns to.
    EXPECT_EQ(spokenName(f.dialog->dayView()->backButton()), "Month");
}

TEST(CalendarDialogState, FollowsTheLanguageAndTheThemeWhileOpen)
{
    CalendarFixture f;
    f.open();
    MonthView* month = f.dialog->monthView();
    // Switching the language while open retitles the month and renames its cells without reopening
    // the dialog.
    f.language.setLang(QStringLiteral("zh-CN"));
    EXPECT_EQ(month->title(), "2024 年 3 月");
    EXPECT_EQ(spokenName(month->dayCell(6)), "2024 年 3 月 6 日 星期三");
    const QList<QLabel*> labels = month->findChildren<QLabel*>();
    // The title label is found by its text matching title(), which checks that the visible label
    // carries the translated title.
    const auto title =
        std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == month->title(); });
    ASSERT_NE(title, labels.end()) << "the title is shown as it reads";

    f.store.setTheme(QStringLiteral("ivory"));
    const ThemePalette& ivory = getThemePalette(u"ivory");
    // grab renders the label, so the check reads the colour actually drawn after the theme change.
    EXPECT_TRUE(test::showsColor((*title)->grab().toImage(), cssColor(ivory.ink)))
        << "the title in ivory's ink";
    const QImage sheet = f.dialog->overlay()->grab().toImage();
    const QRect card = f.dialog->overlay()->cardGeometry();
    // Samples four pixels in from the card's left edge at its vertical centre, a spot on the
    // sheet's background.
    EXPECT_EQ(sheet.pixelColor(card.left() + 4, card.center().y()), cssColor(ivory.bg2))
        << "the sheet in ivory's bg2";
}

TEST(ConfirmDialogForm, AsksWithCancelAndAConfirmButtonThatReportsBack)
{
    CalendarFixture f;
    ConfirmDialog dialog(f.screen, f.language);
    dialog.setTitle(QStringLiteral("Remove?"));
    dialog.setMessage(QStringLiteral("It cannot be undone."));
    dialog.setConfirmable(true);
    dialog.setDestructive(true);
    dialog.setConfirmText(QStringLiteral("Remove"));
    QSignalSpy confirmed(&dialog, &ConfirmDialog::confirmed);
    dialog.open();
    f.frames.advance(ModalOverlay::kFadeMs);

    EXPECT_EQ(dialog.cancelButton()->text(), "Cancel");
    EXPECT_EQ(dialog.confirmButton()->text(), "Remove");
    EXPECT_EQ(dialog.cardGeometry().width(), ConfirmDialog::kMaxWidth);
    EXPECT_EQ(dialog.cancelButton()->width(), dialog.confirmButton()->width()) << "equal shares";
    // Confirming only emits confirmed and leaves the dialog open; Cancel closes it without
    // emitting, so the count stays at one.
    f.click(dialog.confirmButton());
    EXPECT_EQ(confirmed.count(), 1);
    EXPECT_TRUE(dialog.isOpen()) << "the caller decides what confirming does";
    f.click(dialog.cancelButton());
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(confirmed.count(), 1);
}

} // namespace
} // namespace hl
