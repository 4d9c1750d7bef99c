/*
 * Keeps the window's view of whether the reminder agent owns its bus name, and acts on sync()
 * requests once that is known. Two sources report ownership: a service watcher for owner changes
 * and a one-off asynchronous NameHasOwner query. Whichever answers first marks ownership known and
 * runs a sync that was held back. act() then either asks a running agent to reload, removes the
 * autostart entry when nothing is wanted, or launches the program, with a pause between launches.
 */
#include "agent/agent_link.h"

#include "agent/agent_names.h"
#include "agent/autostart_entry.h"
#include "platform/clock.h"
#include "platform/dbus_session_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QProcess>

#include <utility>

namespace hl {

ReminderAgentLink::ReminderAgentLink(std::shared_ptr<DbusSessionBus> bus, const Clock& clock, QString program,
                                     QString autostartPath, Launch launch, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_clock(clock)
    , m_program(std::move(program))
    , m_autostartPath(std::move(autostartPath))
    , m_launch(launch ? std::move(launch) : Launch([](const QString& p, const QStringList& a) {
        // When no launcher is given, the agent is started as a detached process.
        return QProcess::startDetached(p, a);
    }))
{
    // Without a bus connection yet, the watcher and query are set up only once the bus reports it
    // has connected.
    if (m_bus->isConnected())
        onBusConnected();
    else
        connect(m_bus.get(), &DbusSessionBus::connected, this, &ReminderAgentLink::onBusConnected);
}

ReminderAgentLink::~ReminderAgentLink() = default;

void ReminderAgentLink::onBusConnected()
{
    QDBusConnection connection = m_bus->connection();
    auto* watcher =
        new QDBusServiceWatcher(agent::busName(), connection, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                m_ownerSeen = true;
                setRunning(!owner.isEmpty());
                // std::exchange returns the old flag, so only the first answer from either source
                // runs the waiting sync.
                if (!std::exchange(m_ownerKnown, true) && m_syncWaiting) act();
            });
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << agent::busName();
    auto* pending = new QDBusPendingCallWatcher(connection.asyncCall(hasOwner), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        // A failed or error reply still counts as an answer: the agent is then treated as not
        // running unless the watcher says otherwise.
        const QDBusMessage reply = w->reply();
        // An owner change seen meanwhile is newer than this answer.
        if (!m_ownerSeen && reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool())
            setRunning(true);
        if (!std::exchange(m_ownerKnown, true) && m_syncWaiting) act();
    });
}

void ReminderAgentLink::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    emit runningChanged(running);
}

void ReminderAgentLink::sync(bool wanted)
{
    m_wanted = wanted;
    // Started while the agent may run already: asking first saves starting a second one for nothing.
    if (m_bus->isConnected() && !m_ownerKnown) {
        m_syncWaiting = true;
        return;
    }
    act();
}

void ReminderAgentLink::act()
{
    m_syncWaiting = false;
    const bool wanted = m_wanted;
    if (m_running) {
        QDBusMessage reload = QDBusMessage::createMethodCall(agent::busName(), agent::objectPath(),
                                                             QString::fromLatin1(agent::kInterface),
                                                             QString::fromLatin1(agent::kReloadMethod));
        // Only an agent already running receives the reload; the call does not ask the bus to
        // start it.
        reload.setAutoStartService(false);
        m_bus->connection().asyncCall(reload);
        return;
    }
    if (!wanted) {
        AutostartEntry::remove(m_autostartPath);
        return;
    }
    if (m_program.isEmpty()) return;
    const qint64 now = m_clock.monotonicMs();
    // The pause counts only from a successful launch, so a failed launch is retried at the next
    // sync. For example, after a launch at 5,000 ms, a sync at 12,000 ms is skipped (7,000 <
    // 10,000) and one at 15,000 ms launches again.
    if (m_launchedAtMs && now - *m_launchedAtMs < kRelaunchPauseMs) return;
    if (m_launch(m_program, {})) m_launchedAtMs = now;
}

} // namespace hl
