#pragma once

#ifdef HORALUME_HAS_DBUS

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace hl::test {

// Written out line by line: moc does not read raw string literals. %1: where it listens, %2: its services.
inline constexpr char kBusConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>%1</listen>\n"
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
    ~PrivateBus() { stop(); }

    /// Starts the daemon, listening on `socketPath` when given (else a fresh name in its folder); the names
    /// in `activatable` are ones the bus would start on demand (by a program that fails at once). The error
    /// text on failure.
    QString start(const QStringList& activatable = {}, const QString& socketPath = {})
    {
        if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QDir().mkpath(services);
        for (const QString& name : activatable)
            if (!write(services + u'/' + name + QStringLiteral(".service"),
                       QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(name)))
                return QStringLiteral("cannot write a service file");
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        const QString listen = socketPath.isEmpty() ? QStringLiteral("unix:tmpdir=") + m_dir.path()
                                                    : QStringLiteral("unix:path=") + socketPath;
        // Not --session: the system's session configuration lists the machine's service folders, and a
        // notification server installed there would be started by our calls.
        if (!write(config, QString::fromLatin1(kBusConfig).arg(listen, services)))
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

    /// Ends the daemon and every connection made with `connect`.
    void stop()
    {
        for (const QString& name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_connections.clear();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    const QString& address() const
    {
        return m_address;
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

/// A notification server that keeps what it is asked to show, announces the capabilities a test gives it,
/// and can press a notification's action as a person would.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_DISABLE_COPY_MOVE(FakeNotificationServer)

public:
    static inline const QString kName = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    FakeNotificationServer() = default;

    struct Shown {
        uint id = 0;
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
    QStringList capabilities = {QStringLiteral("body"), QStringLiteral("sound")};

    /// Serves on `connection` under the well-known name.
    bool serve(QDBusConnection connection)
    {
        m_connection = connection;
        return connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               connection.registerService(kName);
    }
    /// Leaves the name, as a server that exits or restarts does.
    void leave()
    {
        m_connection.unregisterService(kName);
        m_connection.unregisterObject(kPath);
    }

    /// The person clicks `action` ("default" for the notification itself) of the notification `id`, which the
    /// server then closes, as servers do.
    void invoke(uint id, const QString& action)
    {
        QDBusMessage invoked = QDBusMessage::createSignal(kPath, kName, QStringLiteral("ActionInvoked"));
        invoked << id << action;
        m_connection.send(invoked);
        QDBusMessage closed = QDBusMessage::createSignal(kPath, kName, QStringLiteral("NotificationClosed"));
        closed << id << uint(2);
        m_connection.send(closed);
    }

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        const uint id = ++m_lastId;
        shown.push_back({.id = id,
                         .appName = appName,
                         .replacesId = replacesId,
                         .appIcon = appIcon,
                         .summary = summary,
                         .body = body,
                         .actions = actions,
                         .hints = hints,
                         .expireTimeout = expireTimeout});
        return id;
    }
    QStringList GetCapabilities() { return capabilities; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    void CloseNotification(uint) {}

private:
    QDBusConnection m_connection{QString()};
    /// Counted across restarts, as the ids of a real server's session are.
    inline static uint m_lastId = 0;
};

} // namespace hl::test

#endif
