#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hl {

class Clock;

enum class TriggerType { Date, Daily, Weekly, Monthly, Yearly, TimeInterval };

/// "date", "daily", "weekly", "monthly", "yearly", "timeInterval".
QString triggerTypeName(TriggerType type);

/// What the notification service fires on. Only the fields of `type` are meaningful; the rest stay 0 / null.
struct NotificationTrigger {
    TriggerType type = TriggerType::Date;
    QString channelId = QStringLiteral("prayer");
    QDateTime date{};   ///< Date: the local moment it fires at, once
    int hour = 0;       ///< Daily, Weekly, Monthly, Yearly
    int minute = 0;     ///< Daily, Weekly, Monthly, Yearly
    int weekday = 0;    ///< Weekly: 1 = Sunday … 7 = Saturday
    int day = 0;        ///< Monthly, Yearly: 1–31, passed on even where a month is shorter
    int month = 0;      ///< Yearly: 1–12
    qint64 seconds = 0; ///< TimeInterval: ≥ 1, counted from scheduling

    bool operator==(const NotificationTrigger&) const = default;
};

/// What the platform answers to a permission question. Only `granted` is relied on.
struct NotificationPermission {
    QString status; ///< "granted", "denied", ...
    bool granted = false;
};

/// What a notification shows. Reminders and the prayer timer ask for the sound "default", the desktop's alarm
/// sound where it has one; without a sound a notification is silent.
struct NotificationContent {
    QString title;
    QString body;
    std::optional<QString> sound = std::nullopt;
    /// Which reminder it announces (the reminder's id), handed back in NotificationEvents; empty for the
    /// prayer timer.
    QString tag = {};
    /// Shown instead of `body` when it rings late: after sleep, while no notification server was there, or
    /// snoozed ("Due at 09:00"). Empty: `body` always.
    QString lateBody = {};
    /// The labels of the snooze action and of the default action (clicking the notification), offered where
    /// the notification server shows actions. Empty: not offered.
    QString snoozeLabel = {};
    QString openLabel = {};

    bool operator==(const NotificationContent&) const = default;
};

/// How late a notification may still ring: one whose moment passed while the machine slept or was off, or
/// while no notification server was there, rings when it can within this time and is dropped after it.
inline constexpr qint64 kMissedWindowMs = qint64(12) * 3600 * 1000;

/// What a desktop notification service tells its owner; either may be left empty.
struct NotificationEvents {
    /// A notification with a `tag` reached the notification server; `dueMs` is the moment it rang for
    /// (milliseconds since the Unix epoch), not the moment it was shown.
    std::function<void(const QString& tag, qint64 dueMs)> rang = {};
    /// The person clicked a reminder's notification: `day` is the local day it rang for.
    std::function<void(QDate day)> openRequested = {};
};

/// The platform's notification service.
///
/// Every operation answers through its callback exactly once, either before it returns or later on the same
/// event loop; callers must not assume which. A service handles its calls in the order they were made.
class NotificationService {
public:
    using PermissionDone = std::function<void(const NotificationPermission&)>;
    /// The identifier of the scheduled notification (possibly empty), or nothing when scheduling failed.
    using ScheduleDone = std::function<void(const std::optional<QString>& id)>;
    /// Whether the operation succeeded.
    using Done = std::function<void(bool ok)>;

    virtual ~NotificationService() = default;
    virtual void getNotificationPermission(PermissionDone done) = 0;
    /// May ask the user.
    virtual void requestNotificationPermission(PermissionDone done) = 0;
    virtual void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                                      ScheduleDone done) = 0;
    virtual void cancelNotification(const QString& id, Done done) = 0;
    /// Afterwards no notification scheduled by this application remains.
    virtual void cancelAllNotifications(Done done) = 0;
};

/// For a desktop without a notification server: every permission question is answered "denied", scheduling
/// succeeds with an empty identifier and nothing ever fires, cancelling does nothing. All answers come at
/// once.
class DeniedNotificationService final : public NotificationService {
public:
    void getNotificationPermission(PermissionDone done) override;
    void requestNotificationPermission(PermissionDone done) override;
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override;
    void cancelNotification(const QString& id, Done done) override;
    void cancelAllNotifications(Done done) override;
};

/// The desktop's service: the freedesktop notification server on the session bus (Linux; also when the bus
/// appears only later), else the "denied" one. `clock` must outlive it.
std::unique_ptr<NotificationService> createNotificationService(const Clock& clock,
                                                               NotificationEvents events = {});

} // namespace hl
