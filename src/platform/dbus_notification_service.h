#pragma once

#include "platform/clock.h"
#include "platform/notification_service.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace hl {

class DbusSessionBus;

/// Notifications through the freedesktop notification server (`org.freedesktop.Notifications`) on the
/// session bus. The server only shows what it is sent now, so the schedule is kept here, in memory: a
/// notification rings only while the program runs, and scheduling again after a restart is the caller's
/// rebuild.
///
/// - Permission is "granted" when the bus has a notification server or can start one, else "denied" (also
///   while the bus is not there); asking gives the same answer. Both answer later on the event loop, also
///   after the service is gone.
/// - Scheduling answers at once with a new identifier, or nothing when the trigger is not well formed
///   (`isWellFormed`). A one-off whose moment has passed is accepted and never rings. Scheduling costs a
///   logarithm of the schedule's size at most, so a schedule of any size is built in near linear time;
///   cancelling one looks through the schedule.
/// - Cancelling one (a known identifier or not) or all answers true at once; snoozed rings, which the person
///   asked for, outlive cancelling all.
/// - A trigger rings at each moment `nextFireTime` gives after it was scheduled, with wall-clock kinds read
///   in the zone in force. One wake-up waits for the earliest; moments that pass while the machine sleeps or
///   because the clock was set forward ring once, late. After the clock is set back, or the time zone
///   changes, every moment is worked out again: a repeating trigger rings at its next moment after the new
///   time, except the moment it last rang for. One-offs and intervals are dropped once they rang.
/// - A ring more than a minute late shows the content's `lateBody`. A ring that falls due while no server
///   owns the name (restarting, replaced, not yet started at login) or while the bus is away is held and
///   shown when a server appears, unless by then it is older than kMissedWindowMs.
/// - Where the server announces "actions", a content with labels offers "snooze" (rings again once,
///   kSnoozeMs later) and the default action (`NotificationEvents::openRequested`). Where it announces
///   "sound", a content with a sound asks for the theme sound "alarm-clock-elapsed"; a content without one
///   asks for silence.
///
/// `clock` must outlive the service.
class DbusNotificationService final : public NotificationService {
public:
    /// `zone`: where daily, weekly, monthly and yearly wall times are read; the system's zone in force when
    /// absent.
    DbusNotificationService(std::shared_ptr<DbusSessionBus> bus, const Clock& clock,
                            NotificationEvents events = {}, std::optional<QTimeZone> zone = std::nullopt);
    ~DbusNotificationService() override;
    DbusNotificationService(const DbusNotificationService&) = delete;
    DbusNotificationService& operator=(const DbusNotificationService&) = delete;

    void getNotificationPermission(PermissionDone done) override;
    void requestNotificationPermission(PermissionDone done) override;
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override;
    void cancelNotification(const QString& id, Done done) override;
    void cancelAllNotifications(Done done) override;

    /// Rings `content` now for the moment `dueMs` that passed unheard (a reminder due while the program did
    /// not run), as any late ring: held while there is no server, dropped once older than kMissedWindowMs.
    void ringLate(const NotificationContent& content, qint64 dueMs);

    /// How many scheduled notifications (snoozes included) may still ring.
    int scheduledCount() const { return static_cast<int>(m_queue.size()); }
    /// How many rings wait for a notification server.
    int heldCount() const { return static_cast<int>(m_outbox.size()); }

    static constexpr qint64 kSnoozeMs = qint64(10) * 60 * 1000;
    /// A ring later than this after its moment counts as late.
    static constexpr qint64 kLateAfterMs = 60 * 1000;
    /// How many shown notifications are remembered for their actions.
    static constexpr int kRememberedShown = 64;
    /// How often a ring is sent before it is given up when no server answers it.
    static constexpr int kMostTries = 5;

private:
    class Bridge;

    struct Entry {
        quint64 serial = 0;
        NotificationContent content;
        NotificationTrigger trigger;
        qint64 scheduledAtMs = 0;
        qint64 dueMs = 0;
        /// The moment it last rang for, which a clock set back does not ring again.
        std::optional<qint64> rangForMs = std::nullopt;
        /// A snooze: the moment of the ring it repeats.
        std::optional<qint64> snoozedFromMs = std::nullopt;
    };
    /// (moment, serial): the earliest first, equal moments in the order scheduled.
    using Key = std::pair<qint64, quint64>;

    /// A ring on its way to the server.
    struct Ring {
        NotificationContent content;
        qint64 dueMs = 0;
        /// Held past this, it is dropped.
        qint64 expiresMs = 0;
        /// Sends that no server answered; a server that takes the name but never answers gets a few.
        int tries = 0;
    };
    struct Shown {
        uint serverId = 0;
        NotificationContent content;
        qint64 dueMs = 0;
    };

    QTimeZone zone() const;
    std::optional<qint64> nextFireMs(const Entry& entry, qint64 afterMs) const;
    void insert(Entry entry);
    /// Rings what is due, brings the rest up to date when the clock went back or the zone changed, and
    /// waits for the earliest.
    void wake();
    void recomputeAll(qint64 now);
    static void freeInSlices(const std::shared_ptr<std::map<Key, Entry>>& retired);
    void rearm();
    void noteClock();

    void ring(Ring ring);
    /// Sends the rings that wait, once a server and its capabilities are known.
    void flush();
    void askCapabilities();
    void send(const Ring& ring);
    void onBusConnected();
    void onServerChanged(bool present);
    void onAction(uint serverId, const QString& action);
    void onClosed(uint serverId);

    std::shared_ptr<DbusSessionBus> m_bus;
    const Clock& m_clock;
    NotificationEvents m_events;
    std::optional<QTimeZone> m_zone;
    /// The system zone and its id as last looked at.
    QTimeZone m_systemZone;
    QByteArray m_systemZoneId;
    std::unique_ptr<WallAlarm> m_alarm;
    std::optional<qint64> m_armedFor;
    /// The clocks at the last look, to tell a clock set back from time passing.
    qint64 m_lastEpochMs = 0;
    qint64 m_lastMonotonicMs = 0;

    std::map<Key, Entry> m_queue;
    /// How many entries of the queue are snoozes.
    int m_snoozes = 0;
    /// The next moment of each repeating trigger as last worked out, by its fields: (after, next). It holds
    /// for any later `after` before `next`, and a long list repeats the same few triggers many times over.
    /// Forgotten when the zone changes.
    mutable QHash<quint64, std::pair<qint64, std::optional<qint64>>> m_nextOf;
    quint64 m_lastSerial = 0;

    std::vector<Ring> m_outbox;
    /// The capabilities of the server that owns the name now; unknown until asked.
    std::optional<QStringList> m_capabilities;
    bool m_askingCapabilities = false;
    /// Counts the changes of the server's owner: an answer to a question put to an earlier owner (or to
    /// nobody) says nothing of the present one.
    quint64 m_serverChanges = 0;
    std::deque<Shown> m_shown;
    std::unique_ptr<Bridge> m_bridge;
    /// Held weakly by answers in flight, which are dropped once the service is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace hl
