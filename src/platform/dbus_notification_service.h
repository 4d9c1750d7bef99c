#pragma once

#include "platform/clock.h"
#include "platform/notification_service.h"

#include <QDBusConnection>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace hl {

/// Notifications through the freedesktop notification server (`org.freedesktop.Notifications`) on a D-Bus
/// connection. The server only shows what it is sent now, so the schedule is kept here, in memory: a
/// notification rings only while the application runs, and scheduling again after a restart is the
/// caller's rebuild.
///
/// - Permission is "granted" when the bus has a notification server or can start one, else "denied"; asking
///   gives the same answer. Both answer later on the event loop, also after the service is gone.
/// - Scheduling answers at once with a new identifier, or nothing when the trigger is not well formed
///   (`isWellFormed`). A one-off whose moment has passed is accepted and never rings.
/// - Cancelling one (a known identifier or not) or all answers true at once.
/// - A trigger rings at each moment `nextFireTime` gives after it was scheduled, with wall-clock kinds read
/// in
///   the zone in force at each computation. One wake-up waits for the earliest; moments that pass while the
///   machine sleeps or because the clock was set forward ring once, late. After the clock is set back a
///   repeating trigger rings at its next moment after the new time, except the moment it last rang for.
///   One-offs and intervals are dropped once they rang.
///
/// `clock` must outlive the service.
class DbusNotificationService final : public NotificationService {
public:
    /// `zone`: where daily, weekly, monthly and yearly wall times are read; the system's zone at each
    /// computation when absent.
    DbusNotificationService(const QDBusConnection& connection, const Clock& clock,
                            std::optional<QTimeZone> zone = std::nullopt);
    ~DbusNotificationService() override;
    DbusNotificationService(const DbusNotificationService&) = delete;
    DbusNotificationService& operator=(const DbusNotificationService&) = delete;

    void getNotificationPermission(PermissionDone done) override;
    void requestNotificationPermission(PermissionDone done) override;
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override;
    void cancelNotification(const QString& id, Done done) override;
    void cancelAllNotifications(Done done) override;

    /// How many scheduled notifications may still ring.
    int scheduledCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        QString id;
        NotificationContent content;
        NotificationTrigger trigger;
        qint64 scheduledAtMs = 0;
        qint64 dueMs = 0;
        /// The moment it last rang for, which a clock set back does not ring again.
        std::optional<qint64> rangForMs;
    };

    std::optional<qint64> nextFireMs(const Entry& entry, qint64 afterMs) const;
    /// Rings what is due, brings every other moment up to date with the clock, and waits for the earliest.
    void wake();
    void rearm();
    void notify(const NotificationContent& content);

    QDBusConnection m_connection;
    const Clock& m_clock;
    std::optional<QTimeZone> m_zone;
    std::unique_ptr<WallAlarm> m_alarm;
    /// In the order scheduled, which is the order of equal moments.
    std::vector<Entry> m_entries;
    quint64 m_lastId = 0;
};

} // namespace hl
