#include "platform/dbus_notification_service.h"

#include "build_info.h"
#include "platform/dbus_session_bus.h"
#include "platform/notification_schedule.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace hl {

namespace {

const QString kServer = QStringLiteral("org.freedesktop.Notifications");
const QString kServerPath = QStringLiteral("/org/freedesktop/Notifications");
// The installed desktop entry (without ".desktop") and icon share the executable's name.
const QString kDesktopEntry = QStringLiteral("horalume");
const QString kIconName = QStringLiteral("horalume");
// The freedesktop sound theme's name for an alarm that has gone off.
const QString kSoundName = QStringLiteral("alarm-clock-elapsed");
const QString kDefaultAction = QStringLiteral("default");
const QString kSnoozeAction = QStringLiteral("snooze");
constexpr uchar kUrgencyNormal = 1;
constexpr qint32 kServerDecidesTimeout = -1;
// The wall clock may lag the monotonic one by this much between two looks without counting as set back.
constexpr qint64 kClockSlackMs = 1000;

NotificationPermission permission(bool granted)
{
    return {.status = granted ? QStringLiteral("granted") : QStringLiteral("denied"), .granted = granted};
}

QDBusMessage busCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// Calls `then` with the reply (or error) of `call` on the event loop. The watcher deletes itself, so the
// answer arrives whether or not whoever asked is still there.
void whenAnswered(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> then)
{
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         then(w->reply());
                     });
}

bool firstArgument(const QDBusMessage& reply, const auto& test)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           test(reply.arguments().constFirst());
}

// An error that says no server took the call, as opposed to a server that refused it.
bool nobodyAnswered(const QDBusMessage& reply)
{
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::TimedOut:
    case QDBusError::NoServer:
        return true;
    default:
        return reply.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner";
    }
}

// A server that is running, or one the bus starts on the first notification: light desktops start theirs
// on demand, and that is no reason to say notifications are off.
void askForServer(const QDBusConnection& connection, NotificationService::PermissionDone done)
{
    QDBusMessage hasOwner = busCall(QStringLiteral("NameHasOwner"));
    hasOwner << kServer;
    whenAnswered(connection.asyncCall(hasOwner),
                 [connection, done = std::move(done)](const QDBusMessage& reply) {
                     if (firstArgument(reply, [](const QVariant& v) { return v.toBool(); })) {
                         done(permission(true));
                         return;
                     }
                     whenAnswered(connection.asyncCall(busCall(QStringLiteral("ListActivatableNames"))),
                                  [done](const QDBusMessage& names) {
                                      done(permission(firstArgument(names, [](const QVariant& v) {
                                          return v.toStringList().contains(kServer);
                                      })));
                                  });
                 });
}

} // namespace

// Receives the server's signals, which QtDBus delivers only to slots of a QObject.
class DbusNotificationService::Bridge final : public QObject {
    Q_OBJECT

public:
    explicit Bridge(DbusNotificationService& service)
        : m_service(service)
    {
    }

public Q_SLOTS:
    void actionInvoked(uint id, const QString& action) { m_service.onAction(id, action); }
    void notificationClosed(uint id, uint) { m_service.onClosed(id); }

private:
    DbusNotificationService& m_service;
};

DbusNotificationService::DbusNotificationService(std::shared_ptr<DbusSessionBus> bus, const Clock& clock,
                                                 NotificationEvents events, std::optional<QTimeZone> zone)
    : m_bus(std::move(bus))
    , m_clock(clock)
    , m_events(std::move(events))
    , m_zone(std::move(zone))
    , m_alarm(clock.createWallAlarm())
    , m_bridge(std::make_unique<Bridge>(*this))
{
    if (!m_zone) {
        m_systemZone = QTimeZone::systemTimeZone();
        m_systemZoneId = QTimeZone::systemTimeZoneId();
    }
    noteClock();
    if (m_bus->isConnected())
        onBusConnected();
    else
        QObject::connect(m_bus.get(), &DbusSessionBus::connected, m_bridge.get(),
                         [this] { onBusConnected(); });
}

DbusNotificationService::~DbusNotificationService() = default;

void DbusNotificationService::onBusConnected()
{
    QDBusConnection connection = m_bus->connection();
    connection.connect(kServer, kServerPath, kServer, QStringLiteral("ActionInvoked"), m_bridge.get(),
                       SLOT(actionInvoked(uint, QString)));
    connection.connect(kServer, kServerPath, kServer, QStringLiteral("NotificationClosed"), m_bridge.get(),
                       SLOT(notificationClosed(uint, uint)));
    auto* watcher = new QDBusServiceWatcher(kServer, connection, QDBusServiceWatcher::WatchForOwnerChange,
                                            m_bridge.get());
    QObject::connect(
        watcher, &QDBusServiceWatcher::serviceOwnerChanged, m_bridge.get(),
        [this](const QString&, const QString&, const QString& owner) { onServerChanged(!owner.isEmpty()); });
    flush();
}

void DbusNotificationService::getNotificationPermission(PermissionDone done)
{
    if (!m_bus->isConnected()) {
        QTimer::singleShot(0, [done = std::move(done)] { done(permission(false)); });
        return;
    }
    askForServer(m_bus->connection(), std::move(done));
}

void DbusNotificationService::requestNotificationPermission(PermissionDone done)
{
    // The freedesktop servers have no permission to grant: showing is all they do.
    getNotificationPermission(std::move(done));
}

void DbusNotificationService::scheduleNotification(const NotificationContent& content,
                                                   const NotificationTrigger& trigger, ScheduleDone done)
{
    if (!isWellFormed(trigger)) {
        done(std::nullopt);
        return;
    }
    const qint64 now = m_clock.epochMs();
    Entry entry{.serial = ++m_lastSerial, .content = content, .trigger = trigger, .scheduledAtMs = now};
    const QString id = QString::number(entry.serial);
    if (const std::optional<qint64> due = nextFireMs(entry, now)) {
        entry.dueMs = *due;
        insert(std::move(entry));
        rearm();
    }
    done(id);
}

void DbusNotificationService::cancelNotification(const QString& id, Done done)
{
    bool ok = false;
    const quint64 serial = id.toULongLong(&ok);
    // Only the prayer timer's one notification is cancelled by itself: a look through the schedule costs
    // less than keeping an index of every entry up to date while a long list is scheduled.
    const auto it =
        ok ? std::ranges::find_if(m_queue, [serial](const auto& e) { return e.first.second == serial; })
           : m_queue.end();
    if (it != m_queue.end()) {
        m_queue.erase(it);
        rearm();
    }
    done(true);
}

void DbusNotificationService::cancelAllNotifications(Done done)
{
    // The few snoozes stay; the rest goes a few thousand entries a turn of the event loop, since freeing a
    // long schedule at once would hold up the interface for longer than a frame.
    std::map<Key, Entry> snoozed;
    if (m_snoozes > 0) {
        for (auto it = m_queue.begin(); it != m_queue.end();) {
            if (it->second.snoozedFromMs)
                snoozed.insert(m_queue.extract(it++));
            else
                ++it;
        }
    }
    if (!m_queue.empty()) freeInSlices(std::make_shared<std::map<Key, Entry>>(std::move(m_queue)));
    m_queue = std::move(snoozed);
    rearm();
    done(true);
}

void DbusNotificationService::freeInSlices(const std::shared_ptr<std::map<Key, Entry>>& retired)
{
    constexpr int kSlice = 4096;
    auto end = retired->begin();
    for (int i = 0; i < kSlice && end != retired->end(); ++i)
        ++end;
    retired->erase(retired->begin(), end);
    if (!retired->empty()) QTimer::singleShot(0, [retired] { freeInSlices(retired); });
}

void DbusNotificationService::ringLate(const NotificationContent& content, qint64 dueMs)
{
    ring({.content = content, .dueMs = dueMs, .expiresMs = dueMs + kMissedWindowMs});
}

QTimeZone DbusNotificationService::zone() const
{
    return m_zone.value_or(m_systemZone);
}

std::optional<qint64> DbusNotificationService::nextFireMs(const Entry& entry, qint64 afterMs) const
{
    const NotificationTrigger& t = entry.trigger;
    const bool repeating = t.type != TriggerType::Date && t.type != TriggerType::TimeInterval;
    // Well formed, the fields fit in a few bits each.
    const quint64 key = quint64(t.type) | quint64(t.hour) << 4 | quint64(t.minute) << 9 |
                        quint64(t.weekday) << 15 | quint64(t.day) << 18 | quint64(t.month) << 23;
    if (repeating) {
        const auto known = m_nextOf.constFind(key);
        if (known != m_nextOf.constEnd() && afterMs >= known->first &&
            (!known->second || afterMs < *known->second))
            return known->second;
    }
    const QTimeZone z = zone();
    const std::optional<QDateTime> next =
        nextFireTime(entry.trigger, QDateTime::fromMSecsSinceEpoch(afterMs, z),
                     QDateTime::fromMSecsSinceEpoch(entry.scheduledAtMs, z), z);
    const std::optional<qint64> nextMs = next ? std::optional(next->toMSecsSinceEpoch()) : std::nullopt;
    if (repeating) m_nextOf.insert(key, {afterMs, nextMs});
    return nextMs;
}

void DbusNotificationService::insert(Entry entry)
{
    const Key key{entry.dueMs, entry.serial};
    m_queue.emplace(key, std::move(entry));
}

void DbusNotificationService::noteClock()
{
    m_lastEpochMs = m_clock.epochMs();
    m_lastMonotonicMs = m_clock.monotonicMs();
}

void DbusNotificationService::wake()
{
    m_armedFor.reset();
    const qint64 now = m_clock.epochMs();
    // Time that passed moves both clocks alike (sleep moves the wall clock further); a wall clock that fell
    // behind the monotonic one was set back, and the moments worked out before may lie too far ahead.
    const bool setBack = now - m_lastEpochMs < m_clock.monotonicMs() - m_lastMonotonicMs - kClockSlackMs;
    bool zoneChanged = false;
    if (!m_zone) {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (id != m_systemZoneId) {
            m_systemZoneId = id;
            m_systemZone = QTimeZone::systemTimeZone();
            m_nextOf.clear();
            zoneChanged = true;
        }
    }
    noteClock();

    // Moments missed while asleep or skipped by a clock set forward ring once, now, in their order: of a
    // repeating one the latest that passed, and only within the missed window.
    std::vector<Entry> rung;
    while (!m_queue.empty() && m_queue.begin()->first.first <= now) {
        auto node = m_queue.extract(m_queue.begin());
        Entry& e = node.mapped();
        if (e.snoozedFromMs) {
            --m_snoozes;
            ring({.content = e.content, .dueMs = *e.snoozedFromMs, .expiresMs = e.dueMs + kMissedWindowMs});
            continue;
        }
        const qint64 windowStart = now - kMissedWindowMs;
        std::optional<qint64> latest;
        if (e.dueMs > windowStart) {
            latest = e.dueMs;
        } else if (const std::optional<qint64> first = nextFireMs(e, windowStart); first && *first <= now) {
            latest = first;
        }
        for (std::optional<qint64> next = latest ? nextFireMs(e, *latest) : std::nullopt;
             next && *next <= now; next = nextFireMs(e, *next))
            latest = next;
        if (latest) {
            ring({.content = e.content, .dueMs = *latest, .expiresMs = *latest + kMissedWindowMs});
            e.rangForMs = *latest;
        }
        rung.push_back(std::move(e));
    }
    for (Entry& e : rung) {
        std::optional<qint64> next = nextFireMs(e, now);
        if (next) {
            e.dueMs = *next;
            insert(std::move(e));
        }
    }
    if (setBack || zoneChanged) recomputeAll(now);
    rearm();
}

void DbusNotificationService::recomputeAll(qint64 now)
{
    std::map<Key, Entry> queue;
    for (auto& [key, e] : m_queue) {
        std::optional<qint64> next = e.snoozedFromMs ? std::optional(e.dueMs) : nextFireMs(e, now);
        // A clock stepped back a little after a ring would bring the same moment round again; that one has
        // been heard.
        if (next && next == e.rangForMs) next = nextFireMs(e, *next);
        if (!next) continue;
        e.dueMs = *next;
        const Key k{e.dueMs, e.serial};
        queue.emplace(k, std::move(e));
    }
    m_queue = std::move(queue);
}

void DbusNotificationService::rearm()
{
    if (m_queue.empty()) {
        m_alarm->stop();
        m_armedFor.reset();
        return;
    }
    const qint64 earliest = m_queue.begin()->first.first;
    // Building a schedule adds entries one by one; the alarm is set again only when the earliest moves.
    if (m_armedFor == earliest && m_alarm->isActive()) return;
    m_armedFor = earliest;
    m_alarm->start(earliest, [this] { wake(); });
}

void DbusNotificationService::ring(Ring ring)
{
    m_outbox.push_back(std::move(ring));
    flush();
}

void DbusNotificationService::flush()
{
    const qint64 now = m_clock.epochMs();
    std::erase_if(m_outbox, [now](const Ring& r) { return r.expiresMs < now; });
    if (m_outbox.empty() || !m_bus->isConnected()) return;
    if (!m_capabilities) {
        askCapabilities();
        return;
    }
    const std::vector<Ring> rings = std::exchange(m_outbox, {});
    for (const Ring& r : rings)
        send(r);
}

void DbusNotificationService::askCapabilities()
{
    if (m_askingCapabilities) return;
    m_askingCapabilities = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kServer, kServerPath, kServer, QStringLiteral("GetCapabilities"));
    // Asking also starts a server that the bus starts on demand.
    whenAnswered(m_bus->connection().asyncCall(call), [this, alive = std::weak_ptr<bool>(m_alive),
                                                       asked = m_serverChanges](const QDBusMessage& reply) {
        if (alive.expired() || asked != m_serverChanges) return;
        m_askingCapabilities = false;
        if (reply.type() == QDBusMessage::ReplyMessage) {
            m_capabilities = reply.arguments().value(0).toStringList();
        } else if (nobodyAnswered(reply)) {
            // The rings wait for a server to take the name.
            return;
        } else {
            m_capabilities = QStringList();
        }
        flush();
    });
}

void DbusNotificationService::send(const Ring& r)
{
    const QStringList& capabilities = *m_capabilities;
    const NotificationContent& c = r.content;
    const bool late = m_clock.epochMs() - r.dueMs > kLateAfterMs;

    QStringList actions;
    if (capabilities.contains(QStringLiteral("actions"))) {
        if (!c.openLabel.isEmpty()) actions << kDefaultAction << c.openLabel;
        if (!c.snoozeLabel.isEmpty()) actions << kSnoozeAction << c.snoozeLabel;
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyNormal));
    if (!c.sound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else if (capabilities.contains(QStringLiteral("sound")))
        hints.insert(QStringLiteral("sound-name"), kSoundName);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kServer, kServerPath, kServer, QStringLiteral("Notify"));
    call << QString::fromUtf8(build::kProductName) << quint32(0) << kIconName << c.title
         << (late && !c.lateBody.isEmpty() ? c.lateBody : c.body) << actions << hints
         << kServerDecidesTimeout;
    whenAnswered(m_bus->connection().asyncCall(call), [this, r, alive = std::weak_ptr<bool>(m_alive)](
                                                          const QDBusMessage& reply) {
        if (alive.expired()) return;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            // The server went between the question and the answer: the ring waits for the next,
            // which may have come meanwhile. A server that refused it would refuse it again.
            if (nobodyAnswered(reply) && r.tries + 1 < kMostTries) {
                Ring again = r;
                ++again.tries;
                m_outbox.push_back(std::move(again));
                m_capabilities.reset();
                askCapabilities();
            }
            return;
        }
        m_shown.push_back(
            {.serverId = reply.arguments().value(0).toUInt(), .content = r.content, .dueMs = r.dueMs});
        if (m_shown.size() > kRememberedShown) m_shown.pop_front();
        if (!r.content.tag.isEmpty() && m_events.rang) m_events.rang(r.content.tag, r.dueMs);
    });
}

void DbusNotificationService::onServerChanged(bool present)
{
    // Another server may show other things; what the old one showed can no longer be clicked.
    m_capabilities.reset();
    m_shown.clear();
    // A question still out went to the owner before: "nobody is there" may come back after one arrived.
    ++m_serverChanges;
    m_askingCapabilities = false;
    if (present) flush();
}

void DbusNotificationService::onAction(uint serverId, const QString& action)
{
    const auto it = std::ranges::find(m_shown, serverId, &Shown::serverId);
    if (it == m_shown.end()) return; // another program's notification
    const Shown shown = *it;
    if (action == kSnoozeAction) {
        const qint64 now = m_clock.epochMs();
        Entry entry{
            .serial = ++m_lastSerial,
            .content = shown.content,
            .trigger = {.type = TriggerType::Date, .date = QDateTime::fromMSecsSinceEpoch(now + kSnoozeMs)},
            .scheduledAtMs = now,
            .dueMs = now + kSnoozeMs,
            .snoozedFromMs = shown.dueMs};
        ++m_snoozes;
        insert(std::move(entry));
        rearm();
    } else if (action == kDefaultAction && m_events.openRequested) {
        m_events.openRequested(QDateTime::fromMSecsSinceEpoch(shown.dueMs, zone()).date());
    }
}

void DbusNotificationService::onClosed(uint serverId)
{
    // Closing follows an action at once; the action's signal came first, on the same connection.
    std::erase_if(m_shown, [serverId](const Shown& s) { return s.serverId == serverId; });
}

} // namespace hl

#include "dbus_notification_service.moc"
