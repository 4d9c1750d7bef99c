#include "platform/dbus_session_bus.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace hl {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> serial = 0;
    return QStringLiteral("horalume-session-%1").arg(++serial);
}

// The first unix:path= of a D-Bus address list ("unix:path=/run/user/1000/bus;tcp:..."), its value
// unescaped as D-Bus addresses escape it (%XX).
std::optional<QString> unixPathOf(const QString& address)
{
    for (const QString& one : address.split(u';', Qt::SkipEmptyParts)) {
        if (!one.startsWith(QStringLiteral("unix:"))) continue;
        for (const QString& pair : one.mid(5).split(u',', Qt::SkipEmptyParts))
            if (pair.startsWith(QStringLiteral("path=")))
                return QUrl::fromPercentEncoding(pair.mid(5).toUtf8());
    }
    return std::nullopt;
}

// After the socket file appears.
constexpr int kQuickTries = 10;
constexpr int kQuickTryMs = 200;

} // namespace

DbusSessionBus::DbusSessionBus(QObject* parent)
    : DbusSessionBus(QString(), parent)
{
}

DbusSessionBus::DbusSessionBus(const QString& address, QObject* parent)
    : QObject(parent)
    , m_address(address)
{
    tryConnect();
    if (!m_connection) watch();
}

DbusSessionBus::DbusSessionBus(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
{
    if (connection.isConnected()) m_connection = connection;
}

DbusSessionBus::~DbusSessionBus()
{
    if (!m_ownName.isEmpty()) QDBusConnection::disconnectFromBus(m_ownName);
}

std::shared_ptr<DbusSessionBus> DbusSessionBus::session()
{
    static std::mutex mutex;
    static std::weak_ptr<DbusSessionBus> shared;
    const std::lock_guard lock(mutex);
    std::shared_ptr<DbusSessionBus> bus = shared.lock();
    if (!bus) shared = bus = std::make_shared<DbusSessionBus>();
    return bus;
}

QDBusConnection DbusSessionBus::connection() const
{
    return m_connection.value_or(QDBusConnection(QString()));
}

void DbusSessionBus::tryConnect()
{
    if (m_connection) return;
    const QString name = nextConnectionName();
    QDBusConnection connection = m_address.isEmpty()
                                     ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                     : QDBusConnection::connectToBus(m_address, name);
    if (!connection.isConnected()) {
        // A failed connection keeps its name registered until it is let go.
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    m_ownName = name;
    m_connection = connection;
    delete m_watcher;
    m_watcher = nullptr;
    delete m_retry;
    m_retry = nullptr;
    emit connected();
}

std::optional<QString> DbusSessionBus::socketPath() const
{
    if (!m_address.isEmpty()) return unixPathOf(m_address);
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty()) return unixPathOf(fromEnvironment);
    // Without the variable, the D-Bus library looks for the session's bus in the runtime folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("bus"));
    return std::nullopt;
}

void DbusSessionBus::watch()
{
    const std::optional<QString> socket = socketPath();
    const QString folder = socket ? QFileInfo(*socket).absolutePath() : QString();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        // The folder, not the file: a socket that does not exist yet cannot be watched, and its creation
        // changes the folder.
        m_watcher = new QFileSystemWatcher(QStringList{folder}, this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this, path = *socket] {
            if (!QFileInfo::exists(path)) return;
            tryConnect();
            // The bus makes its socket a moment before it listens on it: a few quick tries more.
            for (int i = 1; i <= kQuickTries && !m_connection; ++i)
                QTimer::singleShot(i * kQuickTryMs, this, &DbusSessionBus::tryConnect);
        });
        return;
    }
    // No address at all and no runtime folder: no bus will be found later either.
    if (m_address.isEmpty() && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    m_retry = new QTimer(this);
    m_retry->setTimerType(Qt::VeryCoarseTimer);
    connect(m_retry, &QTimer::timeout, this, &DbusSessionBus::tryConnect);
    m_retry->start(kRetryMs);
}

} // namespace hl
