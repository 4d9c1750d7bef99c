#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace hl {

/// The user's session bus, reached whenever it can be: at once when it is there, else as soon as it appears.
/// A program started before the bus (early at login, or while the bus restarts) connects then, instead of
/// doing without for the whole run.
///
/// While it waits, a bus address with a socket file (`unix:path=`, and the session's usual
/// `$XDG_RUNTIME_DIR/bus`) is watched in its folder, which costs no wake-ups; an address with nothing to
/// watch is tried again every half minute; with neither an address nor a runtime folder it does not wait.
/// Once connected it keeps that connection for the run.
class DbusSessionBus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DbusSessionBus)

public:
    /// The session's bus: `DBUS_SESSION_BUS_ADDRESS`, or where it is unset what the D-Bus library finds.
    explicit DbusSessionBus(QObject* parent = nullptr);
    /// The bus at `address` (a D-Bus address such as "unix:path=/run/user/1000/bus").
    explicit DbusSessionBus(const QString& address, QObject* parent = nullptr);
    /// A connection made elsewhere; connected from the start when it is.
    explicit DbusSessionBus(const QDBusConnection& connection, QObject* parent = nullptr);
    ~DbusSessionBus() override;

    /// The process's session bus, made at the first call and shared by whoever asks while it lives.
    static std::shared_ptr<DbusSessionBus> session();

    bool isConnected() const { return m_connection.has_value(); }
    /// The connection; a disconnected one before `connected`.
    QDBusConnection connection() const;

    /// How long an address with nothing to watch waits between two tries.
    static constexpr int kRetryMs = 30'000;

signals:
    /// The bus was reached; emitted once, never for a connection given to the constructor.
    void connected();

private:
    void tryConnect();
    void watch();
    /// The socket file of the address, where it names one.
    std::optional<QString> socketPath() const;

    QString m_address;
    std::optional<QDBusConnection> m_connection;
    /// The name of the connection this object made and must close.
    QString m_ownName;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_retry = nullptr;
};

} // namespace hl
