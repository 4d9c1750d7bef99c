/*
 * Tests NotificationLayer, which turns a list of reminders into platform notifications through a
 * notification service and a clock, and also handles permission and a one-shot timer notification.
 * A rebuild calls cancelAll first. It then asks for one schedule call at a time, for each reminder
 * that notifies and has a trigger, in list order, sending the next only after the previous one is
 * answered. A newer rebuild supersedes one still running, and a failed call ends the rebuild. The
 * recording service logs every call and keeps a pending list; it can fail a chosen schedule call,
 * or hold its answers until they are released.
 */
#include "calendar/notifications.h"

#include "i18n/language_context.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"
#include "support/recording_notifications.h"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace hl {
namespace {

// The id is the title, so the logged "schedule" calls and each notification's tag name the
// reminder; an empty title also gives an empty id.
Reminder reminder(const QString& title, const QString& repeat, const QString& date, const QString& time,
                  bool notify = true)
{
    return {.id = title,
            .title = title,
            .date = date,
            .time = time,
            .repeat = enumFromName<Repeat>(repeat).value_or(Repeat::None),
            .notify = notify};
}

// Members are built in declaration order, so service and clock exist before the layer that is
// given them; the clock is fixed at 10:00 on 9 March 2025.
class NotificationLayerTest : public ::testing::Test {
protected:
    LanguageContext english{QStringLiteral("en")};
    test::ManualClock clock{QDateTime(QDate(2025, 3, 9), QTime(10, 0))};
    test::RecordingNotifications service;
    NotificationLayer layer{service, clock};
};

TEST_F(NotificationLayerTest, RebuildCancelsAllThenSchedulesTheNotifyingRemindersInOrder)
{
    // Silent is skipped because notify is false, and Gone has no trigger because 09:55 is before
    // the clock's 10:00. The untitled yearly reminder is scheduled under the name "New reminder".
    layer.rescheduleNotifications({
        reminder("Weekly", "weekly", "2025-03-15", "07:05"),
        reminder("Silent", "daily", "2025-03-09", "08:00", false),
        reminder("Gone", "none", "2025-03-09", "09:55"), // earlier today: passed
        reminder("Later", "none", "2025-03-09", "10:05"),
        reminder("", "yearly", "2024-02-29", "12:00"),
    });
    // The single cancelAll comes before every schedule call, and the order of the schedule calls
    // follows the order of the list.
    EXPECT_EQ(service.calls,
              (QStringList{"cancelAll", "schedule Weekly", "schedule Later", "schedule New reminder"}));
    ASSERT_EQ(service.pending.size(), 3u);

    const NotificationTrigger& weekly = service.pending[0].trigger;
    EXPECT_EQ(weekly.type, TriggerType::Weekly);
    // Weekday 7 for Saturday means the count starts with Sunday as 1.
    EXPECT_EQ(weekly.weekday, 7) << "15 March 2025 is a Saturday";
    EXPECT_EQ(weekly.hour, 7);
    EXPECT_EQ(weekly.minute, 5);
    EXPECT_EQ(weekly.channelId, "prayer");
    // The tag carries the reminder id, and lateBody states the due wall time. The labels come out
    // in English from the fixture's language context.
    EXPECT_EQ(service.pending[0].content, (NotificationContent{.title = "Weekly",
                                                               .body = "",
                                                               .sound = "default",
                                                               .tag = "Weekly",
                                                               .lateBody = "Due at 07:05",
                                                               .snoozeLabel = "Snooze 10 minutes",
                                                               .openLabel = "Open calendar"}));

    EXPECT_EQ(service.pending[1].trigger.type, TriggerType::Date);
    EXPECT_EQ(service.pending[1].trigger.date, QDateTime(QDate(2025, 3, 9), QTime(10, 5)));
    // The yearly reminder dated 29 February 2024 keeps month 2 and day 29, even though 2025 has no
    // such day.
    EXPECT_EQ(service.pending[2].trigger.month, 2);
    EXPECT_EQ(service.pending[2].trigger.day, 29);
}

// A service that answers inside each call must not deepen the stack once per reminder: a long stored list
// would overflow it at start-up.
TEST_F(NotificationLayerTest, ALongListAnsweredAtOnceRebuildsInConstantStackDepth)
{
    // The fixture's service answers inside each call, so each answer arrives while the previous
    // call is still on the stack.
    QList<Reminder> many;
    for (int i = 0; i < 30000; ++i)
        many.append(reminder(QString::number(i), "daily", "", "06:00"));
    layer.rescheduleNotifications(many);
    ASSERT_EQ(service.pending.size(), 30000u);
    // The last reminder is the last one pending, so the whole list was scheduled in order.
    EXPECT_EQ(service.pending.back().content.title, "29999");
}

/// A clock on which every look at the monotonic time finds a millisecond gone, as if each step of work took
/// that long.
class BusyClock final : public Clock {
public:
    // epochMs never moves, while each read of monotonicMs returns one more than the last. Any
    // measure of time spent between two reads therefore grows at every step.
    qint64 epochMs() const override { return QDateTime(QDate(2025, 3, 9), QTime(10, 0)).toMSecsSinceEpoch(); }
    qint64 monotonicMs() const override { return ++m_monotonic; }
    std::unique_ptr<Timer> createTimer() const override { return nullptr; }
    std::unique_ptr<WallAlarm> createWallAlarm() const override { return nullptr; }

private:
    // Mutable because monotonicMs is a const override that still has to count.
    mutable qint64 m_monotonic = 0;
};

// However long the list, the interface gets the event loop back every few milliseconds, and the rebuild
// finishes after it, still superseded by a newer one.
TEST_F(NotificationLayerTest, ALongRebuildLetsTheEventLoopRunBetweenSlices)
{
    const BusyClock busy;
    // A second layer, using the busy clock over the fixture's service.
    NotificationLayer sliced(service, busy);
    QList<Reminder> many;
    for (int i = 0; i < 200; ++i)
        many.append(reminder(QString::number(i), "daily", "", "06:00"));
    sliced.rescheduleNotifications(many);
    // What is pending right after the call returns is what the first slice scheduled before
    // handing back.
    const size_t firstSlice = service.pending.size();
    EXPECT_GT(firstSlice, 0u);
    EXPECT_LT(firstSlice, 20u) << "one slice of work, then the event loop";
    // qWaitFor runs the event loop for up to five seconds until all 200 are pending, so the later
    // slices run from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.pending.size() == 200; }, 5000));
    EXPECT_EQ(service.pendingTitles().back(), "199");

    // A new 200-long rebuild is started and then at once replaced by a one-reminder list. After 50
    // ms of event loop, only that one reminder may remain pending.
    sliced.rescheduleNotifications(many);
    sliced.rescheduleNotifications({reminder("last", "daily", "", "07:00")});
    QTest::qWait(50);
    EXPECT_EQ(service.pendingTitles(), QStringList{"last"}) << "the sliced rebuild was superseded";
}

TEST_F(NotificationLayerTest, RemindersRungElsewhereAreNotScheduledHere)
{
    const QList<Reminder> two = {reminder("One", "daily", "", "06:00"),
                                 reminder("Two", "daily", "", "07:00")};
    // With this flag set, a rebuild still clears the schedule but adds nothing; clearing the flag
    // lets the next rebuild schedule both again.
    layer.setRemindersRungElsewhere(true);
    layer.rescheduleNotifications(two);
    EXPECT_EQ(service.calls, QStringList{"cancelAll"});
    EXPECT_TRUE(service.pending.empty());

    layer.setRemindersRungElsewhere(false);
    layer.rescheduleNotifications(two);
    EXPECT_EQ(service.pendingTitles(), (QStringList{"One", "Two"}));
}

TEST_F(NotificationLayerTest, FailingServiceEndsTheRebuildQuietly)
{
    const QList<Reminder> three = {reminder("One", "daily", "", "06:00"),
                                   reminder("Two", "daily", "", "07:00"),
                                   reminder("Three", "daily", "", "08:00")};
    // The second schedule call fails: One is pending, Two was asked for and failed, and Three was
    // never asked for.
    service.failOnScheduleCall(2);
    layer.rescheduleNotifications(three);
    EXPECT_EQ(service.pendingTitles(), QStringList{"One"});
    EXPECT_EQ(service.calls, (QStringList{"cancelAll", "schedule One", "schedule Two"}));

    // The pending list holds exactly the three, since this rebuild's cancelAll removed the One
    // left over from the failed rebuild.
    layer.rescheduleNotifications(three); // the next rebuild starts afresh
    EXPECT_EQ(service.pendingTitles(), (QStringList{"One", "Two", "Three"}));

    service.failCancelAll = true;
    service.calls.clear();
    layer.rescheduleNotifications(three);
    // A failed cancelAll stops the rebuild before any schedule call.
    EXPECT_EQ(service.calls, QStringList{"cancelAll"}) << "nothing is scheduled over a schedule not cleared";
}

TEST_F(NotificationLayerTest, OverlappingRebuildsLeaveTheScheduleOfTheLatestList)
{
    // With deferAnswers set, each call waits until releaseOne or releaseAll answers it.
    service.deferAnswers = true;
    const Reminder a = reminder("A", "daily", "", "06:00");
    const Reminder b = reminder("B", "daily", "", "07:00");
    const Reminder c = reminder("C", "daily", "", "08:00");

    // Both start before either is answered.
    layer.rescheduleNotifications({a});
    // Both cancelAll calls are outstanding at this point. Releasing everything leaves only the
    // second list pending, each reminder once.
    layer.rescheduleNotifications({a, b});
    service.releaseAll();
    EXPECT_EQ(service.pendingTitles(), (QStringList{"A", "B"}));

    // A newer rebuild starts while an older one is half way through its list.
    layer.rescheduleNotifications({a, b, c});
    service.releaseOne(); // its cancelAll is answered: A is asked for
    service.releaseOne(); // A is answered: B is asked for
    // The older rebuild is waiting on B's answer. When that answer comes after this newer rebuild
    // has started, it must not go on to C.
    layer.rescheduleNotifications({c});
    service.releaseAll();
    EXPECT_EQ(service.pendingTitles(), QStringList{"C"});
    EXPECT_EQ(service.calls.count("schedule C"), 1) << "the superseded rebuild stopped before C";
}

TEST_F(NotificationLayerTest, AnswersArrivingAfterTheLayerIsGoneAreDropped)
{
    service.deferAnswers = true;
    bool granted = true;
    {
        // The layer is destroyed while its cancelAll and its permission request are still
        // unanswered.
        NotificationLayer shortLived(service, clock);
        shortLived.rescheduleNotifications({reminder("A", "daily", "", "06:00")});
        shortLived.ensureNotificationPermission([&granted](bool g) { granted = g; });
    }
    // Releasing after the destruction produces no schedule call for A and no callback; granted
    // keeps its starting value of true.
    service.releaseAll();
    EXPECT_EQ(service.calls, (QStringList{"cancelAll", "get"}));
    EXPECT_TRUE(granted) << "the callback was not called";
}

TEST_F(NotificationLayerTest, PermissionIsAskedForOnlyWhenNotGranted)
{
    // granted is the platform's state at the start, grantOnRequest is what a request would give,
    // answer is the value the callback should see, and calls are the expected calls.
    struct Case {
        bool granted;
        bool grantOnRequest;
        bool answer;
        QStringList calls;
    };
    const Case cases[] = {
        {.granted = true, .grantOnRequest = false, .answer = true, .calls = {"get"}},
        {.granted = false, .grantOnRequest = true, .answer = true, .calls = {"get", "request"}},
        {.granted = false, .grantOnRequest = false, .answer = false, .calls = {"get", "request"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.join(u',').toStdString());
        // A fresh platform for each case keeps each call log to that case alone. It answers at
        // once, so answer is set before ensureNotificationPermission returns.
        test::RecordingNotifications platform;
        platform.granted = c.granted;
        platform.grantOnRequest = c.grantOnRequest;
        NotificationLayer notifications(platform, clock);
        std::optional<bool> answer;
        notifications.ensureNotificationPermission([&answer](bool g) { answer = g; });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(platform.calls, c.calls);
    }
}

TEST_F(NotificationLayerTest, TimerNotificationRoundsToWholeSecondsAndCancelsByItsId)
{
    struct Case {
        double seconds;
        qint64 expected;
    };
    // 299.6 becomes 300, and 0.2 becomes 1. Negative values and NaN also become 1, so the interval
    // is never below one second.
    const Case cases[] = {{.seconds = 299.6, .expected = 300},
                          {.seconds = 0.2, .expected = 1},
                          {.seconds = -5, .expected = 1},
                          {.seconds = std::numeric_limits<double>::quiet_NaN(), .expected = 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        service.pending.clear();
        std::optional<QString> id;
        layer.scheduleTimerNotification(c.seconds, "Amen", "Time is up",
                                        [&id](std::optional<QString> i) { id = i; });
        ASSERT_EQ(service.pending.size(), 1u);
        EXPECT_EQ(service.pending[0].trigger.type, TriggerType::TimeInterval);
        EXPECT_EQ(service.pending[0].trigger.seconds, c.expected);
        EXPECT_EQ(service.pending[0].content,
                  (NotificationContent{.title = "Amen", .body = "Time is up", .sound = "default"}));
        // The callback receives the same id the service recorded for the pending notification.
        EXPECT_EQ(id, service.pending[0].id);
    }

    service.calls.clear();
    // Both nullopt and an empty string count as no identifier and cause no call.
    layer.cancelTimerNotification(std::nullopt);
    layer.cancelTimerNotification(QString());
    EXPECT_TRUE(service.calls.isEmpty()) << "no identifier, nothing to cancel";
    // Cancelling by the recorded id removes the timer notification, leaving nothing pending.
    layer.cancelTimerNotification(service.pending[0].id);
    EXPECT_TRUE(service.pending.empty());

    service.failOnScheduleCall(1);
    // Starts as a non-empty value, so the check can see the callback overwrite it with nullopt
    // when scheduling fails.
    std::optional<QString> failed = QStringLiteral("unset");
    layer.scheduleTimerNotification(60, "Amen", "", [&failed](std::optional<QString> i) { failed = i; });
    EXPECT_FALSE(failed.has_value());
}

TEST(DesktopNotifications, DenyEverythingAndScheduleNothing)
{
    test::ManualClock clock;
    DeniedNotificationService desktop;
    NotificationLayer layer(desktop, clock);
    std::optional<bool> granted;
    // The denied service gives false to the permission callback.
    layer.ensureNotificationPermission([&granted](bool g) { granted = g; });
    EXPECT_EQ(granted, false);

    std::optional<QString> id = QStringLiteral("unset");
    // The timer callback receives an empty string rather than nullopt; cancelTimerNotification
    // treats an empty string as nothing to cancel.
    layer.scheduleTimerNotification(300, "Amen", "", [&id](std::optional<QString> i) { id = i; });
    EXPECT_EQ(id, QString()) << "an empty identifier, which names nothing to cancel";
}

} // namespace
} // namespace hl
