// The reminder agent against a real bus: a private dbus-daemon, a small notification server of the test's
// own, the agent (in this process on the test clock, or as its own program) and, where it matters, the
// window's side beside it.

#ifdef HORALUME_HAS_DBUS

#include "agent/agent_link.h"
#include "agent/agent_names.h"
#include "agent/reminder_agent.h"
#include "app/application.h"
#include "calendar/notifications.h"
#include "platform/dbus_notification_service.h"
#include "platform/dbus_session_bus.h"
#include "platform/qsettings_storage.h"
#include "settings/settings_store.h"
#include "support/manual_clock.h"
#include "support/private_bus.h"
#include "support/qt_printers.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace hl {
namespace {

using test::FakeNotificationServer;
using test::PrivateBus;

// The agent is only told these paths: kProgram goes into its autostart entry, and opening the
// window goes through the launch callback, which records the launch instead of starting anything.
const QString kProgram = QStringLiteral("/opt/horalume/bin/horalume-reminders");
const QString kWindowProgram = QStringLiteral("/opt/horalume/bin/horalume");

// Local times far from any change of clocks.
QDateTime local(int d, int h, int mi)
{
    // A local wall-clock time on the test's days; only day, hour and minute vary.
    return QDateTime(QDate(2025, 2, d), QTime(h, mi));
}

Reminder reminder(const QString& title, const QString& repeat, const QString& date, const QString& time,
                  bool notify = true)
{
    // Made long before the test's days.
    static qint64 made = QDateTime(QDate(2024, 6, 1), QTime(12, 0)).toMSecsSinceEpoch();
    // Each call takes the next value of a counter shared by every test in the process, so ids
    // differ; an unknown repeat word gives Repeat::None.
    return {.id = QString::number(++made, 36),
            .title = title,
            .date = date,
            .time = time,
            .repeat = enumFromName<Repeat>(repeat).value_or(Repeat::None),
            .notify = notify};
}

class ReminderAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without dbus-daemon the whole fixture is skipped instead of failing.
        if (PrivateBus::program().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian package: dbus)";
        // An empty text from start means the private bus came up.
        ASSERT_EQ(m_bus.start(), QString());
        // Each party gets its own connection to the private bus: client for the test's own calls,
        // server for the fake notification server.
        m_client = m_bus.connect(QStringLiteral("client"));
        // The server advertises the actions capability of the notification protocol, and the tests
        // expect notifications to carry actions.
        m_server.capabilities << QStringLiteral("actions");
        ASSERT_TRUE(m_server.serve(m_bus.connect(QStringLiteral("server"))));
    }

    QString settingsFile() const { return m_dir.filePath(QStringLiteral("config/Horalume/Horalume.conf")); }
    QString autostartFile() const
    {
        return m_dir.filePath(QStringLiteral("config/autostart/horalume-reminders.desktop"));
    }
    QString stateFile() const { return m_dir.filePath(QStringLiteral("state/horalume/reminders.json")); }

    void writeSettings(const QList<Reminder>& reminders, std::optional<bool> whenClosed = std::nullopt)
    {
        // Writes through the same storage class and file the agent opens, so the agent reads
        // exactly this.
        QSettingsStorage storage(settingsFile());
        storage.set(QString::fromLatin1(kRemindersStorageKey), remindersToJson(reminders));
        // The when-closed switch is written only when given; otherwise it stays unset.
        if (whenClosed)
            storage.set(QString::fromLatin1(kRemindersWhenClosedStorageKey),
                        remindersWhenClosedToStored(*whenClosed));
    }

    std::unique_ptr<ReminderAgent> makeAgent()
    {
        const QDBusConnection connection = m_bus.connect(QStringLiteral("agent"));
        // The connection's name is kept so that a test can later drop it, as if the agent were
        // killed.
        m_agentConnection = connection.name();
        return std::make_unique<ReminderAgent>(
            AgentSetup{.clock = m_clock,
                       .bus = std::make_shared<DbusSessionBus>(connection),
                       .openSettings = [this] { return std::make_unique<QSettingsStorage>(settingsFile()); },
                       .settingsFile = settingsFile(),
                       .statePath = stateFile(),
                       .autostartPath = autostartFile(),
                       .program = kProgram,
                       .windowProgram = kWindowProgram,
                       .launch =
                           [this](const QString& program, const QStringList& arguments) {
                               // Launches are recorded, not run: no window program starts during
                               // the tests.
                               m_launched << (QStringList{program} + arguments);
                           },
                       .systemLanguage = QStringLiteral("en")});
    }

    // True once the agent's well-known name is owned on the bus.
    bool agentOnTheBus() { return m_client.interface()->isServiceRegistered(agent::busName()).value(); }

    /// What was sent so far has reached the server (the server, and the agent, answer on this thread: the
    /// test waits with the event loop running).
    size_t shownCount()
    {
        const QDBusPendingCall call = m_client.asyncCall(QDBusMessage::createMethodCall(
            FakeNotificationServer::kName, FakeNotificationServer::kPath, FakeNotificationServer::kName,
            QStringLiteral("GetServerInformation")));
        // Waiting for the reply keeps the event loop running, so the server and the agent handle
        // what was queued; the further 20 ms let late messages land before counting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 5000));
        QTest::qWait(20);
        return m_server.shown.size();
    }

    QStringList shownTitles()
    {
        shownCount();
        QStringList titles;
        for (const FakeNotificationServer::Shown& s : m_server.shown)
            titles << s.summary;
        return titles;
    }

    /// Moves the clock onto `moment` and waits for what it brings.
    void advanceTo(const QDateTime& moment, size_t expectShown)
    {
        // Moves by the difference, so the clock lands exactly on moment and timers due by then
        // fire.
        m_clock.advance(moment.toMSecsSinceEpoch() - m_clock.epochMs());
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.shown.size() >= expectShown; }, 5000));
        // Checking the exact count after waiting for at least expectShown catches an extra
        // notification too.
        EXPECT_EQ(shownCount(), expectShown) << moment.toString(Qt::ISODate).toStdString();
    }

    void callReload()
    {
        QDBusMessage reload = QDBusMessage::createMethodCall(agent::busName(), agent::objectPath(),
                                                             QString::fromLatin1(agent::kInterface),
                                                             QString::fromLatin1(agent::kReloadMethod));
        // Reload asks the agent to reread its settings; the call is awaited so the reply has come
        // before the test goes on.
        const QDBusPendingCall call = m_client.asyncCall(reload);
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 5000));
    }

    QTemporaryDir m_dir;
    PrivateBus m_bus;
    QDBusConnection m_client{QString()};
    FakeNotificationServer m_server;
    // The clock starts at 20:00, an hour before Compline.
    test::ManualClock m_clock{local(10, 20, 0)};
    QList<QStringList> m_launched;
    QString m_agentConnection;
};

TEST_F(ReminderAgentTest, RingsAReminderWithTheWindowClosedAndSnoozesAndOpensIt)
{
    // The one-off at 09:00 is already past when the agent first starts at 20:00, and it never
    // rings.
    writeSettings({reminder("Compline", "daily", "2025-01-05", "21:00"),
                   reminder("Earlier today", "none", "2025-02-10", "09:00")});
    const auto agent = makeAgent();
    ASSERT_TRUE(agent->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentOnTheBus(); }, 5000));
    EXPECT_EQ(shownCount(), 0u) << "a first run has missed nothing";

    advanceTo(local(10, 21, 0), 1);
    const FakeNotificationServer::Shown first = m_server.shown.at(0);
    EXPECT_EQ(first.summary, QStringLiteral("Compline"));
    EXPECT_EQ(first.actions, (QStringList{"default", "Open calendar", "snooze", "Snooze 10 minutes"}));
    EXPECT_EQ(first.hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("alarm-clock-elapsed"));

    // Snoozing one minute after the ring, at 21:01, sets the next ring ten minutes later, at
    // 21:11.
    m_clock.advance(60 * 1000);
    m_server.invoke(first.id, QStringLiteral("snooze"));
    QTest::qWait(50);
    advanceTo(local(10, 21, 11), 2);
    // The snoozed ring still names the original time.
    EXPECT_EQ(m_server.shown.at(1).body, QStringLiteral("Due at 21:00"));

    m_server.invoke(m_server.shown.at(1).id, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_launched.isEmpty(); }, 5000));
    // The default action launches the window program on its calendar for that day.
    EXPECT_EQ(m_launched.at(0), (QStringList{kWindowProgram, "--calendar", "2025-02-10"}));

    advanceTo(local(11, 21, 0), 3);
    // The next day's 21:00 makes three rings, all Compline: the past one-off never rang.
    EXPECT_EQ(shownTitles(), (QStringList{"Compline", "Compline", "Compline"}));
}

// The machine was off overnight: at the next start each reminder whose moment passed in the last twelve hours
// rings once, saying when it was due; a repeating one only its latest moment; a restart rings nothing again.
TEST_F(ReminderAgentTest, MissedRemindersRingOnceAfterAGap)
{
    writeSettings({reminder("Lauds", "daily", "2025-01-05", "09:00"),
                   reminder("Call", "none", "2025-02-11", "08:30"),
                   reminder("Too long ago", "none", "2025-02-10", "21:30"),
                   reminder("Later", "none", "2025-02-11", "11:00"),
                   reminder("Silent", "daily", "2025-01-05", "07:00", false)});
    {
        const auto first = makeAgent();
        ASSERT_TRUE(first->start());
        // The first agent handles everything up to 21:00 and is destroyed at the end of the block,
        // like a machine switched off.
        m_clock.advance(3600 * 1000); // 21:00, then off
    }
    // At 10:00 the next day: Too long ago, due at 21:30, lies 12.5 hours back, outside the twelve;
    // Silent does not notify, and Later has not come yet.
    m_clock.setLocal(local(11, 10, 0));
    {
        const auto next = makeAgent();
        ASSERT_TRUE(next->start());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.shown.size() >= 2; }, 5000));
        // Lauds and Call each ring once, Lauds only for its latest moment, each with the time it
        // was due.
        EXPECT_EQ(shownTitles(), (QStringList{"Lauds", "Call"}));
        EXPECT_EQ(m_server.shown.at(0).body, QStringLiteral("Due at 09:00"));
        EXPECT_EQ(m_server.shown.at(1).body, QStringLiteral("Due at 08:30"));
    }
    m_clock.advance(5 * 60 * 1000);
    const auto again = makeAgent();
    // A restart five minutes later rings nothing the previous agent already rang.
    ASSERT_TRUE(again->start());
    QTest::qWait(100);
    EXPECT_EQ(shownCount(), 2u) << "nothing twice";
    // Later then rings live at 11:00.
    advanceTo(local(11, 11, 0), 3);
    EXPECT_EQ(shownTitles().last(), QStringLiteral("Later"));
}

TEST_F(ReminderAgentTest, TheAutostartEntryComesAndGoesWithTheNotifyingReminders)
{
    Reminder vespers = reminder("Vespers", "daily", "2025-01-05", "18:00");
    writeSettings({vespers});
    const auto agent = makeAgent();
    QSignalSpy finished(agent.get(), &ReminderAgent::finished);
    ASSERT_TRUE(agent->start());
    // Starting with a notifying reminder writes the autostart entry at once.
    ASSERT_TRUE(QFile::exists(autostartFile()));
    QFile entry(autostartFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=") + kProgram + u'\n')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=Horalume reminders\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName[zh_CN]=Horalume 提醒\n")));
    // NoDisplay keeps the entry out of application menus.
    EXPECT_TRUE(text.contains(QStringLiteral("\nNoDisplay=true\n")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentOnTheBus(); }, 5000));

    vespers.notify = false;
    vespers.stored.clear();
    writeSettings({vespers});
    callReload();
    // With no reminder left to notify, the agent finishes, once, and takes its autostart entry
    // away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
    EXPECT_FALSE(QFile::exists(autostartFile()));

    // Switched off with a reminder that notifies: no entry, and nothing to run for.
    vespers.notify = true;
    // When-closed reminders are switched off while one reminder still notifies.
    writeSettings({vespers}, false);
    QFile stale(autostartFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(autostartFile()).path()));
    // An empty stale entry is put in place first, to show that a refused start removes it.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    const auto off = makeAgent();
    // start reports false: there is nothing to run for.
    EXPECT_FALSE(off->start());
    EXPECT_FALSE(QFile::exists(autostartFile()));
}

// The window and the agent side by side: while the agent runs the window schedules no reminder, and when the
// agent goes the window rings them again; each moment rings once.
TEST_F(ReminderAgentTest, NothingRingsTwiceWithTheWindowAndTheAgentRunning)
{
    // The window's side has its own bus connection, notification service, layer and store, all on
    // the test clock.
    auto windowBus = std::make_shared<DbusSessionBus>(m_bus.connect(QStringLiteral("window")));
    DbusNotificationService windowService(windowBus, m_clock);
    NotificationLayer layer(windowService, m_clock);
    QSettingsStorage storage(settingsFile());
    SettingsStore store(storage, m_clock, layer);
    store.loadPersistedSettings();

    std::unique_ptr<ReminderAgent> agent;
    int launches = 0;
    // The link's launcher starts an agent inside this process and reports whether it started.
    ReminderAgentLink link(windowBus, m_clock, kProgram, autostartFile(),
                           [&](const QString& program, const QStringList&) {
                               EXPECT_EQ(program, kProgram);
                               ++launches;
                               agent = makeAgent();
                               return agent->start();
                           });
    connectReminderAgent(link, layer, store);
    // Waits until the link knows whether an agent is on the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.knowsWhetherRunning(); }, 5000));
    EXPECT_EQ(launches, 0) << "no reminder notifies yet";

    Reminder compline = reminder("Compline", "daily", "2025-01-05", "21:00");
    store.addReminder(compline);
    // Adding the first notifying reminder launches the agent before addReminder returns.
    EXPECT_EQ(launches, 1) << "the first notifying reminder starts the agent";
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.isRunning(); }, 5000));
    QTest::qWait(50);
    // With the agent running, the window's own service holds no scheduled notification.
    EXPECT_EQ(windowService.scheduledCount(), 0) << "the agent has the reminders";
    advanceTo(local(10, 21, 0), 1);

    // The agent is gone (killed): the window rings again.
    QDBusConnection::disconnectFromBus(m_agentConnection);
    // Dropping the agent's connection first takes its name off the bus, as a killed process would;
    // then the object goes.
    agent.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isRunning(); }, 5000));
    QTest::qWait(50);
    // Once the link sees the agent gone, the window schedules Compline again and rings the next
    // day's 21:00 itself: two rings in all, one per moment.
    EXPECT_EQ(windowService.scheduledCount(), 1);
    advanceTo(local(11, 21, 0), 2);
}

// The program itself: a second start in the session steps aside at once; the first ends when the last
// notifying reminder goes. It links no graphics.
TEST_F(ReminderAgentTest, TheProgramRunsOncePerSessionAndEndsWithTheLastReminder)
{
    // HORALUME_AGENT_PROGRAM comes from the build. The environment points the home, config, state
    // and runtime folders at the temporary folder, and the session bus at the private bus, so the
    // child uses this test's files and bus.
    const QString program = QStringLiteral(HORALUME_AGENT_PROGRAM);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    // The runtime folder must exist before the program starts.
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("run"))));
    Reminder vespers = reminder("Vespers", "daily", "2025-01-05", "18:00");
    writeSettings({vespers});

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    // A real process gets ten seconds to take its name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentOnTheBus(); }, 10000)) << "the agent took its name";
    EXPECT_TRUE(QFile::exists(autostartFile()));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The second start ends normally with code 0 while the first keeps running.
    EXPECT_EQ(first.state(), QProcess::Running);

    vespers.notify = false;
    vespers.stored.clear();
    writeSettings({vespers});
    callReload();
    // Reloading with nothing to notify ends the program with code 0 and its entry removed.
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(autostartFile()));

    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    // Without readelf the library check is skipped.
    if (readelf.isEmpty()) return;
    QProcess dynamic;
    dynamic.start(readelf, {QStringLiteral("-d"), program});
    ASSERT_TRUE(dynamic.waitForFinished(5000));
    const QString needed = QString::fromUtf8(dynamic.readAllStandardOutput());
    // The dynamic section must list Qt Core and none of the graphics, widgets, network, GL or font
    // libraries.
    EXPECT_TRUE(needed.contains(QStringLiteral("libQt6Core")));
    for (const char* graphics : {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libGL", "libfontconfig"})
        EXPECT_FALSE(needed.contains(QLatin1String(graphics))) << graphics;
}

} // namespace
} // namespace hl

#endif
