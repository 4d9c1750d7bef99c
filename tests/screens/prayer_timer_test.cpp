/*
 * Tests the prayer timer on a window whose clock, animation frames, dial ticker and notification
 * service are all driven by hand through a screen fixture. Each test builds a fresh Fixture, so
 * recorded notification calls never carry over between tests. Most tests then start a preset
 * through the sheet (open, fade, click, fade). They move the clock, the ticker or the window's
 * visibility and check the indicator pill, the sheet, the closing dialog and what the notification
 * service recorded. The cases cover whole-second counting, hiding and minimising, stopping,
 * wall-clock jumps, late scheduling answers, keyboard and screen-reader names, layout, and
 * teardown with the screen.
 */
#include "screens/timer/prayer_timer.h"

#include "screens/timer/timer_views.h"
#include "support/screen_fixture.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace hl {
namespace {

// A window holding the main screen, with the timer on it, on a manual clock.
struct Fixture : test::ScreenFixture {
    // The manual clock starts at a fixed morning moment, so every later time in these tests is an
    // offset from it.
    Fixture()
        : ScreenFixture(QDateTime(QDate(2025, 3, 9), QTime(7, 0)))
    {
        // Tests compare the call list from its first entry, so whatever construction recorded must
        // be dropped before the timer exists.
        notificationService.calls.clear(); // what loading the settings asked
        window.resize(760, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        // The timer is a child of `screen`, so deleting the screen also deletes the timer, which
        // the last test relies on.
        timer = new PrayerTimer(services(), screen);
        window.show();
        window.activateWindow();
        // Focus and visibility checks need an active, shown window; a timer that is out of sight
        // counts differently.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void openSheet()
    {
        timer->open();
        // Advancing one fade length lets the sheet finish opening before its buttons are pressed
        // or read.
        frames.advance(ModalOverlay::kFadeMs);
    }
    // Opens the sheet and presses the preset of `minutes`.
    void startWith(int minutes)
    {
        openSheet();
        const QList<QAbstractButton*> presets = timer->sheetView()->presetButtons();
        // Buttons come in the order of `kPrayerPresets`, so a preset's index is its button's
        // index; for example, 10 is the second preset and maps to button 1. `minutes` must be one
        // of the presets.
        const auto* at = std::ranges::find(kPrayerPresets, minutes);
        QTest::mouseClick(presets.at(at - std::begin(kPrayerPresets)), Qt::LeftButton);
        // Starting closes the sheet, so a second fade lets that close finish.
        frames.advance(ModalOverlay::kFadeMs);
    }
    QString indicatorTime() const { return timer->timerIndicator()->timeText(); }
    QString countdown() const
    {
        return timer->sheetView()->findChild<TextBlock*>(QStringLiteral("countdown"))->text();
    }
    bool doneShown() const { return timer->doneDialog()->isOpen(); }

    QWidget window;
    // Once added to the layout, the screen is owned by `window`; one test deletes it directly to
    // check the timer goes with it.
    QWidget* screen = new QWidget;
    PrayerTimer* timer = nullptr;
};

TEST(PrayerTimer, EachPresetCountsItsLengthAndSchedulesTheEndNotification)
{
    // A new Fixture per preset keeps each run's notification calls and pending list separate.
    for (const int minutes : kPrayerPresets) {
        SCOPED_TRACE(minutes);
        Fixture f;
        f.startWith(minutes);
        EXPECT_TRUE(f.timer->isRunning());
        EXPECT_EQ(f.timer->remainingSeconds(), minutes * 60);
        EXPECT_EQ(f.indicatorTime(), formatCountdown(minutes * 60));
        EXPECT_TRUE(f.timer->indicator()->isVisible());
        EXPECT_FALSE(f.timer->sheet()->isOpen()) << "the indicator takes over from the sheet";

        // Permission is asked (and denied), nothing is left to cancel, then the end is scheduled.
        EXPECT_EQ(f.notificationService.calls, (QStringList{QStringLiteral("get"), QStringLiteral("request"),
                                                            QStringLiteral("schedule Time to rest")}));
        ASSERT_EQ(f.notificationService.pending.size(), 1u);
        const auto& scheduled = f.notificationService.pending.front();
        EXPECT_EQ(scheduled.content.body, QStringLiteral("Your %1-minute prayer is complete.").arg(minutes));
        EXPECT_EQ(scheduled.content.sound, QStringLiteral("default"));
        EXPECT_EQ(scheduled.trigger.type, TriggerType::TimeInterval);
        EXPECT_EQ(scheduled.trigger.seconds, minutes * 60);
    }
    // Countdowns read as zero-padded minutes and seconds: 1800 s gives 30:00 and 59 s gives 00:59.
    EXPECT_EQ(formatCountdown(1800), "30:00");
    EXPECT_EQ(formatCountdown(59), "00:59");
}

TEST(PrayerTimer, CountsDownOnTheWholeSecondsAndFinishesAtZeroWithTheClosingDialog)
{
    Fixture f;
    f.startWith(5);
    // The countdown begins at the click, which came one fade after the clock started.
    const qint64 begun = f.clock.epochMs() - ModalOverlay::kFadeMs; // at 07:00:00.300
    qint64 finishedAt = 0;
    QObject::connect(f.timer, &PrayerTimer::runningChanged, [&](bool running) {
        if (!running) finishedAt = f.clock.epochMs();
    });
    // One subscriber and no private timers means the display moves only when the ticker fires.
    EXPECT_EQ(f.ticker.subscriberCount(), 1) << "it counts on the dial's second tick";
    EXPECT_EQ(f.clock.activeTimers(), 0) << "with no timer of its own";
    EXPECT_EQ(f.clock.activeWallAlarms(), 1) << "but the alarm for its end";

    QStringList shown{f.indicatorTime()};
    // The 301 s cap stops the loop even if the timer never finishes.
    while (f.timer->isRunning() && f.clock.epochMs() - begun < 301'000) {
        // Each step lands on the next whole second and then ticks, as the dial's ticker would.
        f.clock.advance(msUntilNextWholeSecond(f.clock.epochMs()));
        f.ticker.fireTick();
        if (f.timer->isRunning()) shown << f.indicatorTime();
    }
    QStringList everySecond;
    for (int s = 300; s >= 1; --s)
        everySecond << formatCountdown(s);
    EXPECT_EQ(shown, everySecond) << "05:00 down to 00:01, one step a tick, none skipped";
    // The start falls 300 ms into a second, so the tick at 1.000 shows 299.3 s left, which is
    // 04:59. The end comes at 299 501 ms, when 499 ms are left. That is not a whole second, so it
    // comes from the end alarm during an advance, not from a tick.
    EXPECT_EQ(finishedAt - begun, 299'501) << "finished once less than half a second was left";

    EXPECT_FALSE(f.timer->isRunning());
    EXPECT_EQ(f.timer->remainingSeconds(), 0);
    EXPECT_FALSE(f.timer->indicator()->isVisible());
    ASSERT_TRUE(f.doneShown());
    auto* done = f.timer->doneView();
    EXPECT_EQ(done->findChild<TextBlock*>(QStringLiteral("title"))->text(), "Time to rest");
    EXPECT_EQ(done->findChild<TextBlock*>(QStringLiteral("subLine"))->text(),
              "Be still, and know that I am God.");
    // Only the in-program timer ends here; the notification already handed to the service stays
    // pending.
    EXPECT_EQ(f.notificationService.pending.size(), 1u) << "the notification is left to fire";
    EXPECT_EQ(f.ticker.subscriberCount(), 0);
    EXPECT_EQ(f.clock.activeWallAlarms(), 0);

    // The closing dialog must finish fading in before its button takes the click.
    f.frames.advance(ModalOverlay::kFadeMs);
    QTest::mouseClick(done->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(f.doneShown());
}

TEST(PrayerTimer, OutOfSightItHoldsOnlyTheEndAlarmAndStillFinishes)
{
    // Plain function pointers are enough here, because the cases use lambdas that capture nothing.
    struct Case {
        const char* what;
        void (*away)(QWidget&);
        void (*back)(QWidget&);
    };
    const Case cases[] = {
        {.what = "hidden", .away = [](QWidget& w) { w.hide(); }, .back = [](QWidget& w) { w.show(); }},
        {.what = "minimised",
         .away = [](QWidget& w) { w.showMinimized(); },
         .back = [](QWidget& w) { w.showNormal(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.startWith(5);
        // Out of sight, the timer drops its ticker subscription and keeps only the wall alarm for
        // the end.
        c.away(f.window);
        EXPECT_EQ(f.ticker.subscriberCount(), 0) << "no tick out of sight";
        EXPECT_EQ(f.clock.activeTimers(), 0);
        EXPECT_EQ(f.clock.activeWallAlarms(), 1) << "only the end";
        // Two minutes pass with no ticks, so the time shown on return must be worked out from the
        // clock: 5:00 minus 2:00 is 03:00.
        f.clock.advance(120'000);
        c.back(f.window);
        EXPECT_EQ(f.indicatorTime(), "03:00") << "back in view, the time now at once";
        EXPECT_EQ(f.ticker.subscriberCount(), 1);

        c.away(f.window);
        // A further three minutes make five in all, so the end alarm fires while the window is
        // away.
        f.clock.advance(3 * 60'000);
        EXPECT_FALSE(f.timer->isRunning()) << "the end came while out of sight";
        EXPECT_EQ(f.notificationService.pending.size(), 1u) << "and the notification is left to say so";
        EXPECT_EQ(f.clock.activeWallAlarms(), 0);
        c.back(f.window);
        // The closing dialog is open once the window is back, and the ticker stays unsubscribed
        // because nothing is counting.
        EXPECT_TRUE(f.doneShown());
        EXPECT_EQ(f.ticker.subscriberCount(), 0);
    }
}

TEST(PrayerTimer, EndAndCrossStopWithoutTheClosingDialogAndCancelTheNotification)
{
    struct Case {
        const char* how;
        bool fromSheet;
    };
    for (const Case& c : {Case{.how = "End in the sheet", .fromSheet = true},
                          Case{.how = "the indicator's cross", .fromSheet = false}}) {
        SCOPED_TRACE(c.how);
        Fixture f;
        f.startWith(10);
        // Thirty seconds into a ten-minute run, well before the end.
        f.clock.advance(30'000);
        if (c.fromSheet) {
            QTest::mouseClick(f.timer->timerIndicator()->openButton(), Qt::LeftButton);
            f.frames.advance(ModalOverlay::kFadeMs);
            ASSERT_TRUE(f.timer->sheet()->isOpen());
            QTest::mouseClick(f.timer->sheetView()->stopButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(f.timer->timerIndicator()->stopButton(), Qt::LeftButton);
        }
        EXPECT_FALSE(f.timer->isRunning());
        EXPECT_EQ(f.timer->remainingSeconds(), 0);
        EXPECT_FALSE(f.timer->indicator()->isVisible());
        EXPECT_FALSE(f.timer->sheet()->isOpen());
        // Stopping cancels the one notification scheduled at the start, and that cancel is the
        // last recorded call.
        EXPECT_EQ(f.notificationService.calls.last(), "cancel n1");
        EXPECT_TRUE(f.notificationService.pending.empty());
        // Twenty minutes is past the ten-minute length, so an alarm left behind would have
        // finished the timer.
        f.clock.advance(20 * 60'000);
        EXPECT_FALSE(f.doneShown()) << "a stopped timer never finishes";
    }
}

TEST(PrayerTimer, CloseKeepsItRunningAndReopeningShowsTheSameTime)
{
    Fixture f;
    f.startWith(5);
    // After one minute of a five-minute run, the sheet opened from the indicator must read 04:00.
    f.pass(60'000);
    QTest::mouseClick(f.timer->timerIndicator()->openButton(), Qt::LeftButton);
    f.frames.advance(ModalOverlay::kFadeMs);
    EXPECT_EQ(f.countdown(), "04:00");
    EXPECT_FALSE(f.timer->sheetView()->presetButtons().front()->isVisible()) << "no presets while running";
    QTest::mouseClick(f.timer->sheetView()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(f.timer->sheet()->isOpen());
    EXPECT_TRUE(f.timer->isRunning());
    f.pass(30'000);
    EXPECT_EQ(f.indicatorTime(), "03:30");
    // This reopens without a fade and reads at once, so the countdown text is already current when
    // the sheet opens.
    f.timer->open();
    EXPECT_EQ(f.countdown(), "03:30");
    // Neither closing nor reopening the sheet may cancel the scheduled end.
    EXPECT_EQ(f.notificationService.calls.filter(QStringLiteral("cancel")).size(), 0);
}

// The wall clock moves while monotonic time does not, as when the machine sleeps or the clock is set.
TEST(PrayerTimer, FollowsTheWallClockWhileHidden)
{
    struct Case {
        const char* what;
        qint64 hiddenMs;
        bool running;
        const char* shown;
    };
    const Case cases[] = {
        {.what = "hidden for two minutes", .hiddenMs = 120'000, .running = true, .shown = "03:00"},
        {.what = "hidden past the end", .hiddenMs = 3'600'000, .running = false, .shown = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.startWith(5);
        f.window.hide();
        // Only the wall clock jumps here; the timer must measure the remainder from wall time, not
        // from elapsed monotonic time.
        f.clock.setEpochMs(f.clock.epochMs() + c.hiddenMs);
        EXPECT_EQ(f.timer->isRunning(), c.running);
        // With two minutes hidden, the alarm stays armed for the three minutes left. An hour
        // hidden passes the end, so nothing is left armed.
        EXPECT_EQ(f.clock.activeWallAlarms(), c.running ? 1 : 0) << "waiting for the end as it now stands";
        f.window.show();
        EXPECT_EQ(f.timer->isRunning(), c.running);
        // Past the end, the dialog is shown as soon as the window returns, with no tick needed.
        EXPECT_EQ(f.doneShown(), !c.running) << "the closing dialog comes at once";
        if (c.running) {
            EXPECT_EQ(f.indicatorTime(), QString::fromLatin1(c.shown));
        }
    }
}

TEST(PrayerTimer, CountingBeginsOnceTheNotificationIsScheduled)
{
    Fixture f;
    // Answers from the service are held until `releaseAll`, so the start cannot complete on the
    // click.
    f.notificationService.deferAnswers = true;
    f.openSheet();
    const QList<QAbstractButton*> presets = f.timer->sheetView()->presetButtons();
    QTest::mouseClick(presets[0], Qt::LeftButton);
    // The fifth preset (30 min) is pressed while the first request is still pending.
    QTest::mouseClick(presets[4], Qt::LeftButton);
    EXPECT_FALSE(f.timer->isRunning());
    // Ten seconds pass before the answers arrive, yet 05:00 is shown, so the count starts when
    // scheduling completes, not at the click.
    f.clock.advance(10'000);
    f.notificationService.releaseAll();
    EXPECT_TRUE(f.timer->isRunning());
    EXPECT_EQ(f.indicatorTime(), "05:00") << "the first press counts, measured from the scheduling";
    // The second press during the pending request schedules nothing.
    EXPECT_EQ(f.notificationService.calls.filter(QStringLiteral("schedule")).size(), 1);
}

TEST(PrayerTimer, KeyboardAndScreenReaderNames)
{
    Fixture f;
    f.openSheet();
    QStringList names;
    for (QAbstractButton* preset : f.timer->sheetView()->presetButtons())
        names << preset->accessibleName();
    // Each preset is named by its length in minutes, in preset order.
    EXPECT_EQ(names, (QStringList{"5 min", "10 min", "15 min", "20 min", "30 min"}));

    QAbstractButton* first = f.timer->sheetView()->presetButtons().front();
    EXPECT_EQ(QApplication::focusWidget(), first) << "the sheet opens with the first preset focused";
    // Tab moves from the first preset to the second (10 min), and Space presses it.
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(f.timer->remainingSeconds(), 600) << "Tab then Space started the second preset";

    TimerIndicator* indicator = f.timer->timerIndicator();
    // Ten minutes are left, so the name reads 10 min.
    EXPECT_EQ(indicator->openButton()->accessibleName(), "Prayer timer, 10 min left")
        << "whole minutes: the name changes once a minute";
    EXPECT_EQ(indicator->stopButton()->accessibleName(), "Stop the prayer timer");
    indicator->openButton()->setFocus();
    QTest::keyClick(indicator->openButton(), Qt::Key_Return);
    f.frames.advance(ModalOverlay::kFadeMs);
    EXPECT_TRUE(f.timer->sheet()->isOpen());
    // Escape closes the sheet without stopping the run.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.timer->sheet()->isOpen());
    EXPECT_TRUE(f.timer->isRunning());

    // A language change relabels the indicator's buttons from the translations of the new code.
    f.language.setLang(QStringLiteral("zh-CN"));
    EXPECT_EQ(indicator->stopButton()->accessibleName(), Translator(u"zh-CN").t(u"desktop.timerStop"));
    EXPECT_TRUE(indicator->isVisible()) << "a new language keeps the countdown";
}

TEST(PrayerTimer, IndicatorKeepsToTheTopRightOfTheScreen)
{
    Fixture f;
    f.startWith(5);
    // The window is resized to two widths while running, so the indicator must follow the screen's
    // right edge.
    for (const int width : {760, 500}) {
        f.window.resize(width, 700);
        const QRect r = f.timer->indicator()->geometry();
        EXPECT_EQ(r.top(), PrayerTimer::kIndicatorTop);
        // `right()` is inclusive, so a pill ending at the screen's last column gives width − right
        // − 1 = 0. The gap here must equal the constant.
        EXPECT_EQ(f.screen->width() - r.right() - 1, PrayerTimer::kIndicatorRight) << width;
    }
}

// A new second lays nothing out: the figures are drawn anew where they stand; the pill is not measured again
// nor moved, and looks as a new one showing that time.
TEST(PrayerTimer, ANewSecondOnlyRepaintsTheFiguresOfAPillOfFixedSize)
{
    Fixture f;
    f.startWith(30);
    // Pending layout is flushed first, so the baseline geometry and layout count are taken after
    // any first measuring.
    QCoreApplication::processEvents();
    QWidget* pill = f.timer->indicator();
    const auto* figures = pill->findChild<TextBlock*>(QStringLiteral("indicatorTime"));
    const QRect at = pill->geometry();
    const int built = figures->layoutsBuilt();
    // Seventy one-second steps show digits of every shape; a pill that measured its text would
    // change width or layout count somewhere along the way.
    for (int s = 0; s < 70; ++s) { // 30:00 to 28:50, through digits of every width
        f.pass(1000);
        QCoreApplication::processEvents();
        EXPECT_EQ(pill->geometry(), at) << f.indicatorTime().toStdString();
    }
    EXPECT_EQ(figures->layoutsBuilt(), built);
    EXPECT_FALSE(figures->isCut());
    // A fresh indicator showing 28 × 60 + 50 = 1730 s (28:50) at the same size gives the pixels
    // the running pill must match.
    TimerIndicator fresh(f.language);
    fresh.showRemaining(28 * 60 + 50);
    fresh.resize(pill->size());
    // The window's backing store and a widget of its own may keep pixels in different formats.
    const auto pixels = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(pixels(pill), pixels(&fresh));
    // At 28:50 the name reads 29 min.
    EXPECT_EQ(f.timer->timerIndicator()->openButton()->accessibleName(), "Prayer timer, 29 min left")
        << "the name follows the minutes it counts";

    // A language brings the fonts of its script: measured again once, still at the top right.
    f.language.setLang(QStringLiteral("ja"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(figures->isCut());
    // After relayout for a new script, the pill is still inset by the same right gap.
    EXPECT_EQ(f.screen->width() - pill->geometry().right() - 1, PrayerTimer::kIndicatorRight);
}

TEST(PrayerTimer, GoesWithTheScreenAndIgnoresLateAnswers)
{
    Fixture f;
    f.notificationService.deferAnswers = true;
    f.openSheet();
    // The first preset is pressed while its scheduling answer is still held back.
    QTest::mouseClick(f.timer->sheetView()->presetButtons().front(), Qt::LeftButton);
    QPointer<PrayerTimer> timer = f.timer;
    // Deleting the screen deletes the timer, its child, which the QPointer shows by going null.
    delete f.screen;
    EXPECT_TRUE(timer.isNull());
    // A late answer and ten minutes of clock time must not start anything once the timer is gone.
    f.notificationService.releaseAll();
    f.clock.advance(10 * 60'000);
    EXPECT_EQ(f.clock.activeTimers(), 0);
}

} // namespace
} // namespace hl
