// The notification service against a real bus: a private dbus-daemon per test, a small notification server
// of our own on one connection and the service on another, with time stepped by the test clock.

#ifdef HORALUME_HAS_DBUS

#include "platform/dbus_notification_service.h"

#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace hl {
namespace {

const QString kServerName = QStringLiteral("org.freedesktop.Notifications");
const QString kServerPath = QStringLiteral("/org/freedesktop/Notifications");

// Written out line by line: moc does not read raw string literals. %1: the bus's folder, %2: its services.
constexpr char kBusConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:tmpdir=%1</listen>\n"
    "  <servicedir>%2</servicedir>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

/// A dbus-daemon of the test's own, with nothing on it and no way to start the machine's services; killed
/// when the test ends, and by the kernel if the test process dies first.
class PrivateBus {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus()
    {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    /// Starts the daemon; the names in `activatable` are ones the bus would start on demand (by a program
    /// that fails at once). The error text on failure.
    QString start(const QStringList& activatable = {})
    {
        if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QDir().mkpath(services);
        for (const QString& name : activatable)
            if (!write(services + u'/' + name + QStringLiteral(".service"),
                       QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(name)))
                return QStringLiteral("cannot write a service file");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        // Not --session: the system's session configuration lists the machine's service folders, and a
        // notification server installed there would be started by our calls.
        if (!write(config, QString::fromLatin1(kBusConfig).arg(m_dir.path(), services)))
            return QStringLiteral("cannot write the bus configuration");
#ifdef Q_OS_LINUX
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
        m_daemon.start(program(), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                   QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) return QStringLiteral("dbus-daemon did not start");
        while (!m_daemon.canReadLine())
            if (!m_daemon.waitForReadyRead(5000))
                return QStringLiteral("dbus-daemon printed no address: ") +
                       QString::fromLocal8Bit(m_daemon.readAllStandardError());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return {};
    }

    QDBusConnection connect(const QString& role)
    {
        static int serial = 0;
        const QString name = QStringLiteral("horalume-test-%1-%2").arg(role).arg(++serial);
        m_connections << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    static bool write(const QString& path, const QString& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

/// A notification server that keeps what it is asked to show.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_DISABLE_COPY_MOVE(FakeNotificationServer)

public:
    FakeNotificationServer() = default;

    struct Shown {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    std::vector<Shown> shown;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        shown.push_back({.appName = appName,
                         .replacesId = replacesId,
                         .appIcon = appIcon,
                         .summary = summary,
                         .body = body,
                         .actions = actions,
                         .hints = hints,
                         .expireTimeout = expireTimeout});
        return static_cast<uint>(shown.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("sound")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    void CloseNotification(uint) {}
};

QDateTime berlin(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
}

/// A reminder's content: a title, no body, no sound.
NotificationContent reminder(const QString& title)
{
    return {.title = title, .body = QString(), .sound = std::nullopt};
}

NotificationTrigger daily(int hour, int minute)
{
    return {.type = TriggerType::Daily, .hour = hour, .minute = minute};
}

class DbusNotificationTest : public ::testing::Test {
protected:
    void SetUp() override { startBus({}); }

    void startBus(const QStringList& activatable)
    {
        if (PrivateBus::program().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (Debian package: dbus)";
        m_bus.emplace();
        const QString error = m_bus->start(activatable);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        m_client = m_bus->connect(QStringLiteral("client"));
        m_serverSide = m_bus->connect(QStringLiteral("server"));
        ASSERT_TRUE(m_client.isConnected()) << m_client.lastError().message().toStdString();
        ASSERT_TRUE(m_serverSide.isConnected()) << m_serverSide.lastError().message().toStdString();
    }

    void registerServer()
    {
        ASSERT_TRUE(m_serverSide.registerObject(kServerPath, &m_server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(m_serverSide.registerService(kServerName));
    }

    DbusNotificationService makeService() { return DbusNotificationService(m_client, m_clock, m_zone); }

    /// Everything sent on the client connection so far has reached the server: a call of our own after it
    /// has been answered, and the bus keeps one sender's messages in order.
    void settle()
    {
        const QDBusPendingCall call = m_client.asyncCall(QDBusMessage::createMethodCall(
            kServerName, kServerPath, kServerName, QStringLiteral("GetServerInformation")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 5000));
    }

    size_t shownCount()
    {
        settle();
        return m_server.shown.size();
    }

    /// Moves the clock to just before `moment` and checks nothing shows yet, then onto it and waits for the
    /// `count` notifications it brings.
    void expectShownAt(const QDateTime& moment, size_t count = 1)
    {
        const size_t before = shownCount();
        m_clock.advance(moment.toMSecsSinceEpoch() - m_clock.epochMs() - 1);
        EXPECT_EQ(shownCount(), before) << "too early, before " << moment.toString(Qt::ISODate).toStdString();
        m_clock.advance(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_server.shown.size() >= before + count; }, 5000))
            << "too little shown at " << moment.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(shownCount(), before + count);
    }

    static std::optional<QString> schedule(NotificationService& service, const NotificationContent& content,
                                           const NotificationTrigger& trigger)
    {
        int answers = 0;
        std::optional<QString> id;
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 5000));
        QTest::qWait(10);
        EXPECT_EQ(answers, 1);
        return answer;
    }

    std::optional<PrivateBus> m_bus;
    QDBusConnection m_client{QString()};
    QDBusConnection m_serverSide{QString()};
    FakeNotificationServer m_server;
    QTimeZone m_zone{"Europe/Berlin"};
    test::ManualClock m_clock{berlin(2025, 3, 28, 10, 0)};
};

TEST_F(DbusNotificationTest, RemindersAndTheTimerRingAtTheirMomentsWithTheirTexts)
{
    registerServer();
    const NotificationContent timerEnd{.title = QStringLiteral("Time to rest"),
                                       .body = QStringLiteral("Your 15-minute prayer is complete."),
                                       .sound = QStringLiteral("default")};
    struct Case {
        const char* name;
        QDateTime start;
        NotificationContent content;
        NotificationTrigger trigger;
        std::vector<QDateTime> moments;
        bool onceOnly;
    };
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
        m_server.shown.clear();
        m_clock.setLocal(c.start);
        DbusNotificationService service = makeService();
        const std::optional<QString> id = schedule(service, c.content, c.trigger);
        ASSERT_TRUE(id.has_value());
        EXPECT_FALSE(id->isEmpty());
        for (const QDateTime& moment : c.moments)
            expectShownAt(moment);
        if (c.onceOnly) {
            m_clock.advance(qint64(400) * 24 * 3600 * 1000);
            EXPECT_EQ(shownCount(), c.moments.size()) << "rings once at most";
            EXPECT_EQ(service.scheduledCount(), 0);
            EXPECT_EQ(m_clock.activeWallAlarms(), 0) << "nothing left to wake for";
        }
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
            EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>()) << "a byte on the bus";
            EXPECT_EQ(urgency.toInt(), 1);
            if (c.content.sound) {
                EXPECT_EQ(s.hints.value(QStringLiteral("sound-name")).toString(),
                          QStringLiteral("message-new-instant"));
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
    DbusNotificationService service = makeService();
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request" : "get");
        const std::optional<NotificationPermission> answer = ask(request, service);
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->granted);
        EXPECT_EQ(answer->status, QStringLiteral("denied"));
    }
    registerServer();
    for (const bool request : {false, true}) {
        SCOPED_TRACE(request ? "request, server running" : "get, server running");
        const std::optional<NotificationPermission> answer = ask(request, service);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(answer->granted);
        EXPECT_EQ(answer->status, QStringLiteral("granted"));
    }
}

// Light desktops start their notification server on the first notification.
TEST_F(DbusNotificationTest, PermissionIsGrantedWhenTheBusCanStartAServer)
{
    m_bus.reset();
    ASSERT_NO_FATAL_FAILURE(startBus({kServerName}));
    DbusNotificationService service = makeService();
    const std::optional<NotificationPermission> answer = ask(false, service);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->granted);
}

TEST_F(DbusNotificationTest, CancellingRemovesOneOrAll)
{
    registerServer();
    m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
    DbusNotificationService service = makeService();
    QStringList ids;
    for (const char* title : {"A", "B", "C"})
        ids << schedule(service, reminder(QString::fromLatin1(title)), daily(9, 0)).value_or(QString());
    EXPECT_EQ(ids.removeDuplicates(), 0) << "each scheduling has an identifier of its own";
    EXPECT_FALSE(ids.contains(QString()));

    std::vector<bool> answers;
    service.cancelNotification(ids[1], [&](bool ok) { answers.push_back(ok); });
    service.cancelNotification(QStringLiteral("no such"), [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));

    expectShownAt(berlin(2025, 1, 15, 9, 0), 2);
    ASSERT_EQ(m_server.shown.size(), 2u);
    EXPECT_EQ(m_server.shown[0].summary, QStringLiteral("A"));
    EXPECT_EQ(m_server.shown[1].summary, QStringLiteral("C"));

    service.cancelAllNotifications([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(m_clock.activeWallAlarms(), 0);
    m_clock.advance(qint64(3) * 24 * 3600 * 1000);
    EXPECT_EQ(shownCount(), 2u);

    EXPECT_FALSE(schedule(service, reminder(QStringLiteral("X")), daily(24, 0)).has_value())
        << "a trigger naming no moment fails";
}

// The desktop's alarm wakes the service whenever the system clock is set, and the test clock's does the same.
TEST_F(DbusNotificationTest, SettingTheClockRingsMissedMomentsOnceAndNeverRepeatsOne)
{
    registerServer();
    m_clock.setLocal(berlin(2025, 1, 15, 8, 0));
    DbusNotificationService service = makeService();
    ASSERT_TRUE(schedule(service, reminder(QStringLiteral("Lauds")), daily(9, 0)).has_value());

    m_clock.setLocal(berlin(2025, 1, 17, 10, 0)); // forward past two moments
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_server.shown.empty(); }, 5000));
    EXPECT_EQ(shownCount(), 1u) << "missed moments ring once, late";
    expectShownAt(berlin(2025, 1, 18, 9, 0));

    m_clock.setLocal(berlin(2025, 1, 18, 8, 59)); // back a minute after ringing
    m_clock.advance(2 * 60 * 1000);
    EXPECT_EQ(shownCount(), 2u) << "a moment already rung for does not ring again";
    expectShownAt(berlin(2025, 1, 19, 9, 0));

    // Back by days: the days come round again, and so do their moments.
    m_clock.setLocal(berlin(2025, 1, 10, 12, 0));
    expectShownAt(berlin(2025, 1, 11, 9, 0));
}

} // namespace
} // namespace hl

#include "dbus_notification_test.moc"

#endif
