#include "platform/dbus_notification_service.h"

#include "build_info.h"
#include "platform/notification_schedule.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QStringList>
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
// The freedesktop sound theme's name for a message that wants attention now.
const QString kSoundName = QStringLiteral("message-new-instant");
constexpr uchar kUrgencyNormal = 1;
constexpr qint32 kServerDecidesTimeout = -1;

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

DbusNotificationService::DbusNotificationService(const QDBusConnection& connection, const Clock& clock,
                                                 std::optional<QTimeZone> zone)
    : m_connection(connection)
    , m_clock(clock)
    , m_zone(std::move(zone))
    , m_alarm(clock.createWallAlarm())
{
}

DbusNotificationService::~DbusNotificationService() = default;

void DbusNotificationService::getNotificationPermission(PermissionDone done)
{
    askForServer(m_connection, std::move(done));
}

void DbusNotificationService::requestNotificationPermission(PermissionDone done)
{
    // The freedesktop servers have no permission to grant: showing is all they do.
    askForServer(m_connection, std::move(done));
}

void DbusNotificationService::scheduleNotification(const NotificationContent& content,
                                                   const NotificationTrigger& trigger, ScheduleDone done)
{
    if (!isWellFormed(trigger)) {
        done(std::nullopt);
        return;
    }
    const qint64 now = m_clock.epochMs();
    Entry entry{.id = QString::number(++m_lastId),
                .content = content,
                .trigger = trigger,
                .scheduledAtMs = now,
                .dueMs = 0,
                .rangForMs = std::nullopt};
    const QString id = entry.id;
    if (const std::optional<qint64> due = nextFireMs(entry, now)) {
        entry.dueMs = *due;
        m_entries.push_back(std::move(entry));
        rearm();
    }
    done(id);
}

void DbusNotificationService::cancelNotification(const QString& id, Done done)
{
    if (std::erase_if(m_entries, [&id](const Entry& e) { return e.id == id; }) > 0) rearm();
    done(true);
}

void DbusNotificationService::cancelAllNotifications(Done done)
{
    m_entries.clear();
    rearm();
    done(true);
}

std::optional<qint64> DbusNotificationService::nextFireMs(const Entry& entry, qint64 afterMs) const
{
    const QTimeZone zone = m_zone.value_or(QTimeZone::systemTimeZone());
    const std::optional<QDateTime> next =
        nextFireTime(entry.trigger, QDateTime::fromMSecsSinceEpoch(afterMs, zone),
                     QDateTime::fromMSecsSinceEpoch(entry.scheduledAtMs, zone), zone);
    if (!next) return std::nullopt;
    return next->toMSecsSinceEpoch();
}

void DbusNotificationService::wake()
{
    const qint64 now = m_clock.epochMs();
    std::vector<std::pair<qint64, NotificationContent>> ringing;
    std::vector<Entry> kept;
    for (Entry& e : m_entries) {
        if (e.dueMs <= now) {
            // Moments missed while asleep or skipped by a clock set forward ring once, now.
            ringing.emplace_back(e.dueMs, e.content);
            e.rangForMs = e.dueMs;
        }
        // Every other moment is worked out again: the clock may have been set back, so the next moment may
        // now be earlier, or the time zone may have changed. A clock stepped back a little after a ring would
        // bring the same moment round again; that one has been heard.
        std::optional<qint64> next = nextFireMs(e, now);
        if (next && next == e.rangForMs) next = nextFireMs(e, *next);
        if (next) {
            e.dueMs = *next;
            kept.push_back(std::move(e));
        }
    }
    m_entries = std::move(kept);
    std::ranges::stable_sort(ringing, {}, &std::pair<qint64, NotificationContent>::first);
    for (const auto& [moment, content] : ringing)
        notify(content);
    rearm();
}

void DbusNotificationService::rearm()
{
    if (m_entries.empty()) {
        m_alarm->stop();
        return;
    }
    const auto earliest = std::ranges::min_element(m_entries, {}, &Entry::dueMs);
    m_alarm->start(earliest->dueMs, [this] { wake(); });
}

void DbusNotificationService::notify(const NotificationContent& content)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), kDesktopEntry);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyNormal));
    if (content.sound == u"default")
        hints.insert(QStringLiteral("sound-name"), kSoundName);
    else
        hints.insert(QStringLiteral("suppress-sound"), true);

    QDBusMessage call =
        QDBusMessage::createMethodCall(kServer, kServerPath, kServer, QStringLiteral("Notify"));
    call << QString::fromUtf8(build::kProductName) << quint32(0) << kIconName << content.title << content.body
         << QStringList() << hints << kServerDecidesTimeout;
    // The server's number for the shown notification is not needed: nothing replaces or closes it later.
    m_connection.send(call);
}

} // namespace hl
