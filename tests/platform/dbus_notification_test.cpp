// The notification service against a real bus: a private dbus-daemon per test, a small notification server
// of our own on one connection and the service on another, with time stepped by the test clock.

#ifdef HORALUME_HAS_DBUS

#include "platform/dbus_notification_service.h"

#include "platform/dbus_session_bus.h"
#include "support/manual_clock.h"
#include "support/private_bus.h"
#include "support/qt_printers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace hl {
namespace {

using test::FakeNotificationServer;
using test::PrivateBus;

// The fake server's bus name also serves as the interface name in settle(), so these two constants
// address the GetServerInformation call.
const QString kServerName = FakeNotificationServer::kName;
const QString kServerPath = FakeNotificationServer::kPath;

// Every moment in these tests is built in the same zone the fixture hands the service through
// m_zone, so 09:00 here is 09:00 to the service.
QDateTime berlin(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
}

/// A reminder's content: a title, no body, no sound.
NotificationContent reminder(const QString& title)
{
    // Only title, body and sound are named; the other fields keep their defaults, and later tests
    // set lateBody, tag and the action labels one by one.
    return {.title = title, .body = QString(), .sound = std::nullopt};
}

// The date, weekday, day and seconds fields keep their defaults; daily(24, 0) in
// CancellingRemovesOneOrAll is the trigger that names no moment and must fail.
NotificationTrigger daily(int hour, int minute)
{
    return {.type = TriggerType::Daily, .hour = hour, .minute = minute};
}

// Each test gets a fresh private bus with two connections: "client" carries the service under test
// and "server" carries the fake notification server. A manual clock starts at 10:00 on 28 March
// 2025 in Berlin.
class DbusNotificationTest : public ::testing::Test {
protected:
    // No activatable names by default; PermissionIsGrantedWhenTheBusCanStartAServer restarts the
    // bus with the server's name activatable.
    void SetUp() override { startBus({}); }

    void startBus(const QStringList& activatable)
    {
        // Without the daemon the test is skipped before any bus exists, so m_bus stays empty.
        if (PrivateBus::program().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian package: dbus)";
        m_bus.emplace();
        // An empty string means the daemon started; any other text is the reason, printed if the
        // assertion fails.
        const QString error = m_bus->start(activatable);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Two separate connections make the service and the fake server different senders on the
        // bus, as they would be on a desktop.
        m_client = m_bus->connect(QStringLiteral("client"));
        m_serverSide = m_bus->connect(QStringLiteral("server"));
        ASSERT_TRUE(m_client.isConnected()) << m_client.lastError().message().toStdString();
        ASSERT_TRUE(m_serverSide.isConnected()) << m_serverSide.lastError().message().toStdString();
    }

    // Until this runs, no one owns the server's name; PermissionIsGrantedOnlyWhenTheBusHasAServer
    // relies on that gap.
    void registerServer() { ASSERT_TRUE(m_server.serve(m_serverSide)); }

    // Each call builds a new service over a new DbusSessionBus wrapping the client connection,
    // sharing the fixture's clock and zone; events default to none.
    std::unique_ptr<DbusNotificationService> makeService(NotificationEvents events = {})
    {
        return std::make_unique<DbusNotificationService>(std::make_shared<DbusSessionBus>(m_client), m_clock,
                                                         std::move(events), m_zone);
    }

    /// Everything sent on the client connection so far has reached the server: a call of our own after it
    /// has been answered, and the bus keeps one sender's messages in order.
    void settle()
    {
        // The fake server runs in this process, so the reply only comes while qWaitFor spins the
        // event loop. The 5 s bound turns a stuck bus into a failure rather than a hang.
        const QDBusPendingCall call = m_client.asyncCall(QDBusMessage::createMethodCall(
            kServerName, kServerPath, kServerName, QStringLiteral("GetServerInformation")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 5000));
    }

    size_t shownCount()
    {
        // Settling first means a notification already sent but not yet delivered is still counted.
        settle();
        return m_server.shown.size();
    }

    /// Moves the clock to just before `moment` and checks nothing shows yet, then onto it and waits for the
    /// `count` notifications it brings.
    void expectShownAt(const QDateTime& moment, size_t count = 1)
    {
        const size_t before = shownCount();
        // Trace: from 10:00 the day before, this lands the clock on 08:59:59.999 for a 09:00
        // moment. A service that rings even one millisecond early fails the next check.
        m_clock.advance(moment.toMSecsSinceEpoch() - m_clock.epochMs() - 1);
        EXPECT_EQ(shownCount(), before) << "too early, before " << moment.toString(Qt::ISODate).toStdString();
        m_clock.advance(1);
        // Delivery is asynchronous, so the test waits for at least `count` notifications. The
        // settled count on the next line then catches any extra ring.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.shown.size() >= before + count; }, 5000))
            << "too little shown at " << moment.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shownCount(), before + count);
    }

    static std::optional<QString> schedule(NotificationService& service, const NotificationContent& content,
                                           const NotificationTrigger& trigger)
    {
        int answers = 0;
        std::optional<QString> id;
        // The callback must run once before scheduleNotification returns, with no event loop in
        // between. An empty optional means the service refused the trigger.
        service.scheduleNotification(content, trigger, [&](const std::optional<QString>& answer) {
            ++answers;
            id = answer;
        });
        EXPECT_EQ(answers, 1);
        return id;
    }

    static std::optional<NotificationPermission> ask(bool request, NotificationService& service)
    {
        int answers = 0;
        std::optional<NotificationPermission> answer;
        const auto done = [&](const NotificationPermission& p) {
            ++answers;
            answer = p;
        };
        if (request)
            service.requestNotificationPermission(done);
        else
            service.getNotificationPermission(done);
        // Unlike scheduling, a permission answer may come later, since it involves the bus. The
        // extra 10 ms lets a duplicate answer arrive before the check that there was exactly one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
        QTest::qWait(10);
        EXPECT_EQ(answers, 1);
        return answer;
    }

    // Kept optional so a test can drop the fixture's daemon and start another one, or none.
    std::optional<PrivateBus> m_bus;
    // Stays unconnected until startBus assigns the real connection.
    QDBusConnection m_client{QString()};
    QDBusConnection m_serverSide{QString()};
    FakeNotificationServer m_server;
    QTimeZone m_zone{"Europe/Berlin"};
    // Members initialise in declaration order, so the clock is built after the zone.
    test::ManualClock m_clock{berlin(2025, 3, 28, 10, 0)};
};

TEST_F(DbusNotificationTest, RemindersAndTheTimerRingAtTheirMomentsWithTheirTexts)
{
    registerServer();
    const NotificationContent timerEnd{.title = QStringLiteral("Time to rest"),
                                       .body = QStringLiteral("Your 15-minute prayer is complete."),
                                       .sound = QStringLiteral("default")};
    // onceOnly marks triggers that must not ring again after their listed moments. The loop then
    // jumps 400 days and expects no rings, no scheduled entries and no armed alarms.
    struct Case {
        const char* name;
        QDateTime start;
        NotificationContent content;
        NotificationTrigger trigger;
        std::vector<QDateTime> moments;
        bool onceOnly;
    };
    // Traces: 30 March 2025 is the Berlin spring-forward Sunday, yet 09:00 still rings each day.
    // Weekly starts on Thursday 27 March, so it first rings on 2 April and again on 9 April.
    // Monthly on the 31st starts after 09:00 on 31 March and skips the 30-day April and June. The
    // 900 s interval from 10:00 gives 10:15.
    const std::vector<Case> cases = {
        {.name = "daily, through the spring-forward day",
         .start = berlin(2025, 3, 28, 10, 0),
         .content = reminder(QStringLiteral("Morning prayer")),
         .trigger = daily(9, 0),
         .moments = {berlin(2025, 3, 29, 9, 0), berlin(2025, 3, 30, 9, 0), berlin(2025, 3, 31, 9, 0)},
         .onceOnly = false},
        {.name = "weekly on Wednesday (4)",
         .start = berlin(2025, 3, 27, 12, 0),
         .content = reminder(QStringLiteral("Choir")),
         .trigger = {.type = TriggerType::Weekly, .hour = 18, .minute = 15, .weekday = 4},
         .moments = {berlin(2025, 4, 2, 18, 15), berlin(2025, 4, 9, 18, 15)},
         .onceOnly = false},
        {.name = "monthly on the 31st, skipping April and June",
         .start = berlin(2025, 3, 31, 10, 0),
         .content = reminder(QStringLiteral("Alms")),
         .trigger = {.type = TriggerType::Monthly, .hour = 9, .minute = 0, .day = 31},
         .moments = {berlin(2025, 5, 31, 9, 0), berlin(2025, 7, 31, 9, 0)},
         .onceOnly = false},
        {.name = "one-off in the past",
         .start = berlin(2025, 3, 28, 10, 0),
         .content = reminder(QStringLiteral("Gone")),
         .trigger = {.type = TriggerType::Date, .date = berlin(2025, 3, 20, 9, 0)},
         .moments = {},
         .onceOnly = true},
        {.name = "the prayer timer's end",
         .start = berlin(2025, 3, 28, 10, 0),
         .content = timerEnd,
         .trigger = {.type = TriggerType::TimeInterval, .seconds = 900},
         .moments = {berlin(2025, 3, 28, 10, 15)},
         .onceOnly = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one server and one clock. Each clears the shown list and sets its own start
        // before creating its service, so earlier rings are not counted.
        m_server.shown.clear();
        m_clock.setLocal(c.start);
        // The service lives only for this iteration, so its schedule does not carry into the next
        // case.
        const auto service = makeService();
        const std::optional<QString> id = schedule(*service, c.content, c.trigger);
        ASSERT_TRUE(id.has_value());
        EXPECT_FALSE(id->isEmpty());
        for (const QDateTime& moment : c.moments)
            expectShownAt(moment);
        if (c.onceOnly) {
            // 400 days is more than a year, so a one-off trigger that wrongly repeated would show
            // again here.
            m_clock.advance(qint64(400) * 24 * 3600 * 1000);
            EXPECT_EQ(shownCount(), c.moments.size()) << "rings once at most";
            EXPECT_EQ(service->scheduledCount(), 0);
            EXPECT_EQ(m_clock.activeWallAlarms(), 0) << "nothing left to wake for";
        }
        // Each shown notification is checked field by field. A replaces id of 0 asks for a new
        // notification each time, and an expire timeout of -1 leaves the duration to the server.
        for (const FakeNotificationServer::Shown& s : m_server.shown) {
            EXPECT_EQ(s.appName, QStringLiteral("Horalume"));
            EXPECT_EQ(s.replacesId, 0u);
            EXPECT_EQ(s.appIcon, QStringLiteral("horalume"));
            EXPECT_EQ(s.summary, c.content.title);
            EXPECT_EQ(s.body, c.content.body);
            EXPECT_TRUE(s.actions.isEmpty());
            EXPECT_EQ(s.expireTimeout, -1);
            EXPECT_EQ(s.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("horalume"));
            const QVariant urgency = s.hints.value(QStringLiteral("urgency"));
            // Urgency must go over the bus as a D-Bus byte, so the variant must hold uchar rather
            // than int. Value 1 is the notification spec's normal urgency.
            EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>()) << "a byte on the bus";
            EXPECT_EQ(urgency.toInt(), 1);
            // With a sound (only "default" appears here), the hint names alarm-clock-elapsed.
            // Without one, the service asks the server for silence, and the two hints never appear
            // together.
            if (c.content.sound) {
                EXPECT_EQ(s.hints.value(QStringLiteral("sound-name")).toString(),
                          QStringLiteral("alarm-clock-elapsed"));
                EXPECT_FALSE(s.hints.contains(QStringLiteral("suppress-sound")));
            } else {
                EXPECT_TRUE(s.hints.value(QStringLiteral("suppress-sound")).toBool());
                EXPECT_FALSE(s.hints.contains(QStringLiteral("sound-name")));
            }
        }
    }
}

TEST_F(DbusNotificationTest, PermissionIsGrantedOnlyWhenTheBusHasAServer)
{
    // No server is registered yet and none is activatable, so both get and request must answer
    // denied. The same service then sees the server without being rebuilt.
    const auto service = makeService();
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request" : "get");
        const std::optional<NotificationPermission> answer = ask(request, *service);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->granted);
        EXPECT_EQ(answer->status, QStringLiteral("denied"));
    }
    registerServer();
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request, server running" : "get, server running");
        const std::optional<NotificationPermission> answer = ask(request, *service);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->granted);
        EXPECT_EQ(answer->status, QStringLiteral("granted"));
    }
}

// Light desktops start their notification server on the first notification.
TEST_F(DbusNotificationTest, PermissionIsGrantedWhenTheBusCanStartAServer)
{
    // The daemon restarts with the server's name activatable and no server registered, so
    // permission must come from the bus's ability to start one.
    m_bus.reset();
    // ASSERT_NO_FATAL_FAILURE is needed because an ASSERT inside startBus only returns from the
    // helper.
    ASSERT_NO_FATAL_FAILURE(startBus({kServerName}));
    const auto service = makeService();
    const std::optional<NotificationPermission> answer = ask(false, *service);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->granted);
}

TEST_F(DbusNotificationTest, CancellingRemovesOneOrAll)
{
    registerServer();
    m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
    const auto service = makeService();
    QStringList ids;
    for (const char* title : {"A", "B", "C"})
        ids << schedule(*service, reminder(QString::fromLatin1(title)), daily(9, 0)).value_or(QString());
    // removeDuplicates returns how many entries it removed, so 0 means the three ids all differ.
    EXPECT_EQ(ids.removeDuplicates(), 0) << "each scheduling has an identifier of its own";
    EXPECT_FALSE(ids.contains(QString()));

    std::vector<bool> answers;
    service->cancelNotification(ids[1], [&](bool ok) { answers.push_back(ok); });
    // Cancelling an identifier the service never gave out still answers true.
    service->cancelNotification(QStringLiteral("no such"), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    // Only A and C are left to ring at 09:00, and they arrive in scheduling order.
    expectShownAt(berlin(2025, 1, 15, 9, 0), 2);
    ASSERT_EQ(m_server.shown.size(), 2u);
    EXPECT_EQ(m_server.shown[0].summary, QStringLiteral("A"));
    EXPECT_EQ(m_server.shown[1].summary, QStringLiteral("C"));

    service->cancelAllNotifications([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers.back(), true);
    // After cancelling everything, no wall alarm stays armed, and three days on the count is still
    // two.
    EXPECT_EQ(m_clock.activeWallAlarms(), 0);
    m_clock.advance(qint64(3) * 24 * 3600 * 1000);
    EXPECT_EQ(shownCount(), 2u);

    // Hour 24 names no time of day, so scheduling answers with an empty optional.
    EXPECT_FALSE(schedule(*service, reminder(QStringLiteral("X")), daily(24, 0)).has_value())
        << "a trigger naming no moment fails";
}

// The desktop's alarm wakes the service whenever the system clock is set, and the test clock's does the same.
TEST_F(DbusNotificationTest, SettingTheClockRingsMissedMomentsOnceAndNeverRepeatsOne)
{
    registerServer();
    m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
    const auto service = makeService();
    ASSERT_TRUE(schedule(*service, reminder(QStringLiteral("Lauds")), daily(9, 0)).has_value());

    m_clock.setLocal(berlin(2025, 1, 17, 10, 0)); // forward past two moments
    // The jump from 08:00 on the 15th to 10:00 on the 17th passes several 09:00 moments. Settling
    // after the first arrival shows that a second late ring never came.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.shown.empty(); }, 5000));
    EXPECT_EQ(shownCount(), 1u) << "missed moments ring once, late";
    expectShownAt(berlin(2025, 1, 18, 9, 0));

    // 09:00 on the 18th has already rung. Going back to 08:59 and moving two minutes crosses it
    // again, and it must stay silent.
    m_clock.setLocal(berlin(2025, 1, 18, 8, 59)); // back a minute after ringing
    m_clock.advance(2 * 60 * 1000);
    EXPECT_EQ(shownCount(), 2u) << "a moment already rung for does not ring again";
    expectShownAt(berlin(2025, 1, 19, 9, 0));

    // Back by days: the days come round again, and so do their moments.
    m_clock.setLocal(berlin(2025, 1, 10, 12, 0));
    // After going back by days, the next 09:00 falls on 11 January and rings as a new moment.
    expectShownAt(berlin(2025, 1, 11, 9, 0));
}

// The server restarts (or is replaced) around a reminder's moment: what falls due meanwhile waits for the
// next server, within the missed window.
TEST_F(DbusNotificationTest, RingsDueWhileNoServerOwnsTheNameWaitForTheNextOne)
{
    registerServer();
    m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
    const auto service = makeService();
    ASSERT_TRUE(schedule(*service, reminder(QStringLiteral("Lauds")), daily(9, 0)).has_value());
    ASSERT_TRUE(schedule(*service, reminder(QStringLiteral("Call")),
                         {.type = TriggerType::Date, .date = berlin(2025, 1, 15, 9, 0)})
                    .has_value());

    // 08:59:57: the server leaves, and the next three seconds cross 09:00 with no owner of the
    // name. Both the daily Lauds and the one-off Call are due, so both are held.
    m_clock.setLocal(berlin(2025, 1, 15, 8, 59).addSecs(57));
    m_server.leave();
    m_clock.advance(3000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return service->heldCount() == 2; }, 5000)) << "both wait";

    m_clock.advance(5000);
    FakeNotificationServer replacement;
    // A new server takes the name five seconds later. Both held rings reach it in scheduling
    // order, and nothing stays held.
    ASSERT_TRUE(replacement.serve(m_bus->connect(QStringLiteral("replacement"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replacement.shown.size() == 2; }, 5000));
    EXPECT_EQ(replacement.shown[0].summary, QStringLiteral("Lauds"));
    EXPECT_EQ(replacement.shown[1].summary, QStringLiteral("Call"));
    EXPECT_EQ(service->heldCount(), 0);

    // Away for longer than the missed window: the ring is dropped, the next day's rings as ever.
    replacement.leave();
    // Exactly 09:00 the next day: only the daily Lauds comes due, because Call was a one-off. With
    // no server it is held.
    m_clock.advance(berlin(2025, 1, 16, 9, 0).toMSecsSinceEpoch() - m_clock.epochMs());
    EXPECT_TRUE(QTest::qWaitFor([&] { return service->heldCount() == 1; }, 5000));
    // The clock moves past the missed window before a new server appears. The 200 ms wait gives a
    // stray ring time to arrive, yet nothing shows and nothing stays held.
    m_clock.advance(kMissedWindowMs + 1000);
    FakeNotificationServer late;
    ASSERT_TRUE(late.serve(m_bus->connect(QStringLiteral("late"))));
    QTest::qWait(200);
    EXPECT_TRUE(late.shown.empty());
    EXPECT_EQ(service->heldCount(), 0);
}

// After sleep (the wall clock moves on alone), a ring says when it was due; of a repeating one only the
// latest moment rings, and nothing older than the missed window.
TEST_F(DbusNotificationTest, LateRingsSayWhenTheyWereDueAndOldOnesAreDropped)
{
    registerServer();
    struct Case {
        const char* name;
        NotificationTrigger trigger;
        QDateTime wake;
        std::optional<QString> body; ///< nothing: it does not ring
    };
    const NotificationTrigger once{.type = TriggerType::Date, .date = berlin(2025, 1, 15, 9, 0)};
    // Each case schedules from 08:00 on 15 January, then jumps straight to `wake`. The daily case
    // waking at 08:00 on the 18th finds its latest moment at 09:00 the day before; the one waking
    // at 10:00 on the 18th rings only that day's 09:00.
    const Case cases[] = {
        {.name = "half an hour late",
         .trigger = once,
         .wake = berlin(2025, 1, 15, 9, 30),
         .body = QStringLiteral("Due at 09:00")},
        {.name = "within a minute is on time",
         .trigger = once,
         .wake = berlin(2025, 1, 15, 9, 0).addSecs(50),
         .body = QStringLiteral("body")},
        {.name = "eleven hours late",
         .trigger = once,
         .wake = berlin(2025, 1, 15, 20, 0),
         .body = QStringLiteral("Due at 09:00")},
        {.name = "a day late", .trigger = once, .wake = berlin(2025, 1, 16, 10, 0), .body = std::nullopt},
        {.name = "daily, three days on: the latest moment",
         .trigger = daily(9, 0),
         .wake = berlin(2025, 1, 18, 10, 0),
         .body = QStringLiteral("Due at 09:00")},
        {.name = "daily, its last moment 23 hours ago",
         .trigger = daily(9, 0),
         .wake = berlin(2025, 1, 18, 8, 0),
         .body = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.shown.clear();
        m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
        const auto service = makeService();
        NotificationContent content = reminder(QStringLiteral("Lauds"));
        content.body = QStringLiteral("body");
        content.lateBody = QStringLiteral("Due at 09:00");
        ASSERT_TRUE(schedule(*service, content, c.trigger).has_value());
        m_clock.setLocal(c.wake);
        // For silent cases, 100 ms of event loop runs before counting. shownCount settles first,
        // so a ring that was sent would be seen.
        if (!c.body) {
            QTest::qWait(100);
            EXPECT_EQ(shownCount(), 0u);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.shown.empty(); }, 5000));
        EXPECT_EQ(shownCount(), 1u);
        EXPECT_EQ(m_server.shown[0].body, *c.body);
    }
}

TEST_F(DbusNotificationTest, SnoozeRingsOnceMoreAndTheDefaultActionOpensTheDay)
{
    // With "actions" advertised, the service offers snooze and open buttons.
    m_server.capabilities << QStringLiteral("actions");
    registerServer();
    m_clock.setLocal(berlin(2025, 3, 28, 8, 0));
    std::vector<std::pair<QString, QDateTime>> rang;
    std::vector<QDate> opened;
    const auto service = makeService(
        {.rang = [&](const QString& tag,
                     qint64 dueMs) { rang.emplace_back(tag, QDateTime::fromMSecsSinceEpoch(dueMs)); },
         .openRequested = [&](QDate day) { opened.push_back(day); }});
    NotificationContent content = reminder(QStringLiteral("Vespers"));
    content.sound = QStringLiteral("default");
    // The tag comes back through the rang event, along with the moment the ring was due.
    content.tag = QStringLiteral("m8k2x1");
    content.lateBody = QStringLiteral("Due at 09:00");
    content.snoozeLabel = QStringLiteral("Snooze 10 minutes");
    content.openLabel = QStringLiteral("Open calendar");
    ASSERT_TRUE(schedule(*service, content, {.type = TriggerType::Date, .date = berlin(2025, 3, 28, 9, 0)}));

    expectShownAt(berlin(2025, 3, 28, 9, 0));
    ASSERT_EQ(m_server.shown.size(), 1u);
    // The actions are key and label pairs: the "default" key opens, and the "snooze" key snoozes.
    EXPECT_EQ(m_server.shown[0].actions,
              (QStringList{"default", "Open calendar", "snooze", "Snooze 10 minutes"}));
    // Rung on time with no body set, so the body stays empty; lateBody is used only when a ring is
    // late.
    EXPECT_EQ(m_server.shown[0].body, QString());
    ASSERT_EQ(rang.size(), 1u);
    EXPECT_EQ(rang[0], std::make_pair(QStringLiteral("m8k2x1"), berlin(2025, 3, 28, 9, 0)));

    // The snooze is pressed at 09:02. Its ring comes ten minutes after the press, at 09:12, and
    // carries lateBody because it is past the 09:00 due time.
    m_clock.advance(2 * 60 * 1000);
    m_server.invoke(m_server.shown[0].id, QStringLiteral("snooze"));
    // The snoozed ring is the one entry now scheduled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->scheduledCount() == 1; }, 5000));
    // A rebuild of the schedule keeps what the person snoozed.
    service->cancelAllNotifications([](bool) {});
    expectShownAt(berlin(2025, 3, 28, 9, 12));
    ASSERT_EQ(m_server.shown.size(), 2u);
    EXPECT_EQ(m_server.shown[1].body, QStringLiteral("Due at 09:00"));
    EXPECT_EQ(m_server.shown[1].actions.size(), 4);
    // A full day on, the snooze has not rung again.
    m_clock.advance(qint64(24) * 3600 * 1000);
    EXPECT_EQ(shownCount(), 2u) << "a snooze rings once";

    // The default action opens the day of the notification's due moment, 28 March.
    m_server.invoke(m_server.shown[1].id, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 5000));
    EXPECT_EQ(opened, std::vector<QDate>{QDate(2025, 3, 28)});
    // Id 9999 was never shown by this service, so invoking it must not open anything.
    m_server.invoke(9999, QStringLiteral("default"));
    QTest::qWait(50);
    EXPECT_EQ(opened.size(), 1u) << "another program's notification is not ours to open";
}

TEST_F(DbusNotificationTest, ActionsAndSoundOnlyWhereTheServerHasThem)
{
    // The server advertises only "body", so the service must send no action buttons and neither
    // sound hint.
    m_server.capabilities = {QStringLiteral("body")};
    registerServer();
    m_clock.setLocal(berlin(2025, 3, 28, 8, 0));
    const auto service = makeService();
    NotificationContent content = reminder(QStringLiteral("Vespers"));
    content.sound = QStringLiteral("default");
    content.snoozeLabel = QStringLiteral("Snooze 10 minutes");
    content.openLabel = QStringLiteral("Open calendar");
    ASSERT_TRUE(schedule(*service, content, daily(9, 0)));
    expectShownAt(berlin(2025, 3, 28, 9, 0));
    ASSERT_EQ(m_server.shown.size(), 1u);
    EXPECT_TRUE(m_server.shown[0].actions.isEmpty());
    EXPECT_FALSE(m_server.shown[0].hints.contains(QStringLiteral("sound-name")));
    EXPECT_FALSE(m_server.shown[0].hints.contains(QStringLiteral("suppress-sound")));
}

// Started before the session bus (early at login): once the bus and a server are there, the schedule made
// meanwhile rings.
TEST_F(DbusNotificationTest, ConnectsWhenTheSessionBusAppearsLater)
{
    m_bus.reset();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.filePath(QStringLiteral("bus"));
    // The wrapper gets an address whose socket does not exist yet, so it starts out unconnected.
    auto bus = std::make_shared<DbusSessionBus>(QStringLiteral("unix:path=") + socket);
    EXPECT_FALSE(bus->isConnected());
    m_clock.setLocal(berlin(2025, 3, 28, 8, 0));
    DbusNotificationService service(bus, m_clock, {}, m_zone);
    // Scheduling succeeds with no bus, while permission is denied until a server can be reached.
    ASSERT_TRUE(schedule(service, reminder(QStringLiteral("Terce")), daily(9, 0)));
    EXPECT_FALSE(ask(false, service).value_or(NotificationPermission{}).granted);

    PrivateBus later;
    // The later daemon listens on the very address the wrapper was given, and the wrapper then
    // connects on its own.
    ASSERT_EQ(later.start({}, socket), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus->isConnected(); }, 5000));
    FakeNotificationServer server;
    ASSERT_TRUE(server.serve(later.connect(QStringLiteral("server"))));
    EXPECT_TRUE(ask(false, service).value_or(NotificationPermission{}).granted);
    // Jumping straight to 09:00 rings the reminder that was scheduled before the bus existed.
    m_clock.setLocal(berlin(2025, 3, 28, 9, 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.shown.size() == 1; }, 5000));
}

} // namespace
} // namespace hl

#endif
