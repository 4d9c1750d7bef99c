// What a screen reader hears from the screens' sheets, dialogs and counters: dialogs that name themselves,
// counters that stay quiet, the calendar's month as a table.

#include "calendar_fixture.h"
#include "screens/calendar/month_view.h"
#include "screens/sheets/sheets.h"
#include "screens/sheets/today_sheet.h"
#include "screens/timer/prayer_timer.h"
#include "screens/timer/timer_views.h"
#include "support/screen_fixture.h"
#include "support/spoken_text_watch.h"
#include "ui/accessible_buttons.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QJsonArray>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Returns the accessibility interface Qt makes for an object; every check below reads role, state
// and the spoken texts through it.
QAccessibleInterface* view(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A sheet in the sheet host of a window, as the main screen shows it.
struct SheetHost : test::ScreenFixture {
    // The default time, 10:09:30, is where the clock test starts counting: sixty one-second ticks
    // later the clock reads 10:10:30. A zero-margin layout makes the screen fill the 760×900
    // window, and the overlay is created over the screen after the window is shown.
    explicit SheetHost(const QDateTime& now = QDateTime(QDate(2025, 12, 16), QTime(10, 9, 30)))
        : ScreenFixture(now)
    {
        letAssistiveToolsClickButtons();
        window.resize(760, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.show();
        // Parented to the screen, which the layout has placed in the window, so the window's
        // destruction takes the overlay with it.
        overlay = new ModalOverlay(screen);
    }
    // Replaces the overlay's content with a newly built sheet and opens the overlay only when it
    // is closed, so consecutive calls swap sheets inside one open dialog. Advancing the frames by
    // the fade time ends the fade before anything is checked.
    void show(const SheetRequest& request)
    {
        overlay->setContent(createSheet(request, services(), nullptr));
        if (!overlay->isOpen()) overlay->open();
        frames.advance(ModalOverlay::kFadeMs);
    }
    // The named block must exist in the current sheet, since the lookup result is used without a
    // null check.
    QString textOf(const char* name) const
    {
        return overlay->content()->findChild<TextBlock*>(QString::fromLatin1(name))->text();
    }

    // Owns the screen and the overlay through Qt parenting and deletes them; the two pointers
    // below are never deleted on their own.
    QWidget window;
    QWidget* screen = new QWidget;
    ModalOverlay* overlay = nullptr;
};

// For each sheet, the overlay itself must be the accessible dialog: modal, named by the translated
// title and described by the text of one named block. The header shows the English caption beside
// the title but speaks the title only.
TEST(DialogsThatSpeak, EachSheetIsAModalDialogNamedByItsTitleOnce)
{
    SheetHost host;
    const QDateTime day = host.clock.now();
    const Translator& tr = host.language.translator();
    struct Case {
        SheetRequest request;
        QString name;
        QString caption;         ///< the English caption shown beside the title, never read
        const char* describedBy; ///< the text it says after its title
    };
    // Each case gives the request, the expected name, the caption that must be visible, and the
    // object name of the TextBlock whose text is expected as the description. The feast and verse
    // sheets are described by their date line and verse text, the others by their body.
    const Case cases[] = {
        {{.kind = SheetKind::Season, .season = {}, .viewDate = day},
         tr.t(u"sheet.seasonTitle"),
         "SEASONS",
         "body"},
        {{.kind = SheetKind::Month, .viewDate = day}, tr.t(u"sheet.monthTitle"), "MONTHS", "body"},
        {{.kind = SheetKind::Days, .viewDate = day}, tr.t(u"sheet.dateTitle"), "DAYS OF MONTH", "body"},
        {{.kind = SheetKind::Weekdays}, tr.t(u"sheet.weekTitle"), "WEEKDAYS", "body"},
        {{.kind = SheetKind::PrayerHours}, tr.t(u"sheet.prayerTitle"), "HOURS OF PRAYER", "body"},
        {{.kind = SheetKind::Feast, .festKey = "christmas", .viewDate = day},
         tr.t(u"fest.christmas.name"),
         "CHRISTMAS",
         "dateLine"},
        {{.kind = SheetKind::Verse, .verse = verseOfDay(tr, day.date(), 0)},
         tr.t(u"today.verseLabel"),
         "SCRIPTURE",
         "verseText"},
    };
    // All cases run in one host without closing the overlay, so each show() swaps the content of a
    // dialog that is already open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        host.show(c.request);
        QAccessibleInterface* a = view(host.overlay);
        EXPECT_EQ(a->role(), QAccessible::Dialog);
        EXPECT_TRUE(a->state().modal);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(a->text(QAccessible::Description), host.textOf(c.describedBy));
        // Keeps an empty description from passing by matching an empty block.
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
        auto* header = host.overlay->content()->findChild<TextBlock*>(QStringLiteral("sheetHeader"));
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->text().contains(c.caption)) << "the caption is shown";
        EXPECT_EQ(view(header)->text(QAccessible::Name), c.name) << "and read once, as the title alone";
    }

    // The today sheet names its day and says the weekday and season.
    host.show({.kind = SheetKind::Today, .viewDate = day, .face = faceStyleOf(u"minimal")});
    // The today sheet has no separate title: its date line is the name and its weekday line the
    // description.
    EXPECT_EQ(view(host.overlay)->text(QAccessible::Name), host.textOf("dateLine"));
    EXPECT_EQ(view(host.overlay)->text(QAccessible::Description), host.textOf("weekdayLine"));
}

// From 10:09:30, sixty one-second ticks bring the sheet's clock to 10:10:30. No sample across that
// minute may find a name or description changed, because the clock gives the time as its Value
// while its name stays the fixed label.
TEST(Quiet, TheTodaySheetsClockIsAValueAndNothingChangesItsNameInAMinute)
{
    SheetHost host;
    host.show({.kind = SheetKind::Today, .viewDate = host.clock.now(), .face = faceStyleOf(u"minimal")});
    auto* clock = host.overlay->content()->findChild<TextBlock*>(QStringLiteral("liveClock"));
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->isVisible());
    test::SpokenTextWatch watch(&host.window);
    for (int i = 0; i < 60; ++i) {
        // The clock moves before the tick fires, so each tick reads the new time.
        host.clock.advance(1000);
        host.ticker.fireTick();
        watch.sample();
    }
    EXPECT_EQ(host.textOf("liveClock"), "10:10 :30") << "the sheet went on counting";
    EXPECT_EQ(watch.mostChanges(), 0) << "a minute on its own changes no name or description";
    EXPECT_EQ(view(clock)->text(QAccessible::Name), host.language.t(u"desktop.currentTime"));
    EXPECT_EQ(view(clock)->text(QAccessible::Value), "10:10 :30") << "the time, read when asked";
}

// The main screen's place for the timer, on a manual clock.
struct TimerHost : test::ScreenFixture {
    // The same window arrangement as SheetHost, with the clock at 07:00 and a PrayerTimer built on
    // the fixture's services over the screen.
    TimerHost()
        : ScreenFixture(QDateTime(QDate(2025, 3, 9), QTime(7, 0)))
    {
        letAssistiveToolsClickButtons();
        window.resize(760, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        timer = new PrayerTimer(services(), screen);
        window.show();
    }

    QWidget window;
    QWidget* screen = new QWidget;
    PrayerTimer* timer = nullptr;
};

// The picker sheet is checked as a dialog first. The first preset button then starts the timer,
// and the sheet is opened again so the running countdown is on screen while ninety seconds pass.
TEST(Quiet, ARunningTimerNamesWholeMinutesAndCountsTheSecondsAsAValue)
{
    TimerHost host;
    host.timer->open();
    host.frames.advance(ModalOverlay::kFadeMs);
    QAccessibleInterface* sheet = view(host.timer->sheet());
    EXPECT_EQ(sheet->role(), QAccessible::Dialog);
    EXPECT_EQ(sheet->text(QAccessible::Name), host.language.t(u"timer.title"));
    EXPECT_EQ(sheet->text(QAccessible::Description), host.language.t(u"timer.pickSub"));
    QTest::mouseClick(host.timer->sheetView()->presetButtons().at(0), Qt::LeftButton);
    ASSERT_TRUE(host.timer->isRunning());
    // The full length of the chosen preset, kept so the remainder can be computed as total − 90.
    const int total = host.timer->remainingSeconds();
    host.timer->open();
    host.frames.advance(ModalOverlay::kFadeMs);

    test::SpokenTextWatch watch(&host.window);
    for (int s = 0; s < 90; ++s) {
        host.pass(1000);
        watch.sample();
    }
    QAbstractButton* pill = host.timer->timerIndicator()->openButton();
    auto* countdown = host.timer->sheetView()->findChild<TextBlock*>(QStringLiteral("countdown"));
    // The pill names whole minutes rounded up, (left + 59) / 60. For a total of 600 s it reads 10
    // until 541 s remain and 9 from 540 s, so the ninety seconds down to 510 s change its name
    // once. The countdown's seconds go into its Value, so its name never changes.
    EXPECT_EQ(watch.changes(pill), 1) << "90 s from a whole minute cross one more";
    EXPECT_EQ(watch.changes(countdown), 0);
    EXPECT_LE(watch.mostChanges(), 1);
    const int left = total - 90;
    EXPECT_EQ(view(countdown)->text(QAccessible::Value), formatCountdown(left));
    EXPECT_EQ(view(countdown)->text(QAccessible::Name), host.language.t(u"desktop.timeLeft"));
    EXPECT_EQ(view(pill)->text(QAccessible::Name),
              host.language.t(
                  u"desktop.timerIndicator",
                  {{QStringLiteral("time"),
                    QStringLiteral("%1 %2").arg((left + 59) / 60).arg(host.language.t(u"timer.min"))}}));

    // The end is told as an alert.
    host.pass((left + 1) * 1000);
    // The pass ran for left + 1 seconds, one past what remained, so the timer has reached zero.
    // The done dialog must be announced as a modal alert, not a plain dialog.
    ASSERT_TRUE(host.timer->doneDialog()->isOpen());
    QAccessibleInterface* done = view(host.timer->doneDialog());
    EXPECT_EQ(done->role(), QAccessible::AlertMessage);
    EXPECT_EQ(done->text(QAccessible::Name), host.language.t(u"timer.doneTitle"));
    EXPECT_EQ(done->text(QAccessible::Description), host.language.t(u"timer.doneAmen"));
    EXPECT_TRUE(done->state().modal);
}

TEST(RolesAsTheyBehave, TheMonthIsATableOfDaysUnderTheirWeekdays)
{
    // With Sunday in column 0, the 1st is at row 0, column 5 and the 5th, a Tuesday, at row 1,
    // column 2. The 31st, a Sunday, is cell 5 + 30 = 35, which is row 5, column 0, so the month
    // fills six rows of seven.
    test::CalendarFixture f(QDate(2024, 3, 5)); // March 2024 begins on a Friday: five blanks, six rows
    letAssistiveToolsClickButtons();
    f.open();
    const MonthView* month = f.dialog->monthView();
    EXPECT_EQ(view(f.dialog->overlay())->text(QAccessible::Name), month->title());

    // dayCell takes a day of the month; the 5th is the fixture's date and the selected day.
    QAccessibleInterface* cell = view(month->dayCell(5));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_TRUE(cell->state().selected) << "today is the day chosen";
    // Selection is reported through the selected state, not as a checkable cell.
    EXPECT_FALSE(cell->state().checkable);
    EXPECT_FALSE(view(month->dayCell(6))->state().selected);
    // The table is reached from the cell, so each cell must report the table it belongs to.
    QAccessibleInterface* table = cell->tableCellInterface()->table();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), month->title()) << "the table is named by its month";
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(grid->columnCount(), 7);
    // Columns index this array directly, so the translated list must begin with column 0's
    // weekday, Sunday, as the 31st shows.
    const QJsonArray weekdays = f.language.translator().object(u"weekday.full").toArray();
    struct Case {
        int day;
        int row;
        int column;
    };
    for (const Case c : {Case{1, 0, 5}, Case{5, 1, 2}, Case{31, 5, 0}}) {
        SCOPED_TRACE(c.day);
        QAccessibleInterface* a = view(month->dayCell(c.day));
        EXPECT_EQ(a->tableCellInterface()->rowIndex(), c.row);
        EXPECT_EQ(a->tableCellInterface()->columnIndex(), c.column);
        EXPECT_EQ(grid->cellAt(c.row, c.column), a);
        // Both the table's column description and the cell's first column header must be the full
        // weekday name.
        EXPECT_EQ(grid->columnDescription(c.column), weekdays.at(c.column).toString());
        EXPECT_EQ(a->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name),
                  weekdays.at(c.column).toString());
        EXPECT_TRUE(a->text(QAccessible::Name).contains(QString::number(c.day)));
    }
    // Row 0, column 0 is the first of the five leading blanks, and row 5, column 1 the first of
    // the six trailing ones (42 cells − 36 used); blanks have no cell.
    EXPECT_EQ(grid->cellAt(0, 0), nullptr) << "a blank before the 1st";
    EXPECT_EQ(grid->cellAt(5, 1), nullptr) << "a blank after the 31st";

    // Pressed by a screen reader, a day opens as a click does.
    QAccessibleInterface* sixth = view(month->dayCell(6));
    // The press goes through the accessibility interface, not a mouse click. After the fade, the
    // overlay's name must follow the newly shown day.
    ASSERT_NE(sixth->actionInterface(), nullptr);
    sixth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    f.frames.advance(ModalOverlay::kFadeMs);
    test::CalendarFixture::settle();
    EXPECT_TRUE(view(f.dialog->overlay())->text(QAccessible::Name).contains(u'6'))
        << "the dialog is named by the day it shows now";
}

} // namespace
} // namespace hl
