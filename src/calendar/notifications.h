#pragma once

#include "calendar/reminder.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hl {

class Clock;

namespace detail {
struct NotificationLayerState;
}

/// What the platform answers to a permission question. Only `granted` is relied on.
struct NotificationPermission {
    QString status; ///< "granted", "denied", ...
    bool granted = false;
};

/// What a notification shows. Reminder notifications carry no sound; the prayer timer's asks for "default".
struct NotificationContent {
    QString title;
    QString body;
    std::optional<QString> sound = std::nullopt;

    bool operator==(const NotificationContent&) const = default;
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

/// The desktop has no notification service: every permission question is answered "denied", scheduling
/// succeeds with an empty identifier and nothing ever fires, cancelling does nothing. All answers come at
/// once.
class DesktopNotificationService final : public NotificationService {
public:
    void getNotificationPermission(PermissionDone done) override;
    void requestNotificationPermission(PermissionDone done) override;
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override;
    void cancelNotification(const QString& id, Done done) override;
    void cancelAllNotifications(Done done) override;
};

/// The program's side of notifications: the permission check, the rebuild of the reminder schedule and the
/// prayer timer's single notification. Holds no schedule of its own; failures of the service end an
/// operation quietly and never reach the caller.
///
/// `service` and `clock` must outlive the layer. Answers that arrive after the layer is gone are ignored.
class NotificationLayer {
public:
    NotificationLayer(NotificationService& service, const Clock& clock);
    ~NotificationLayer();
    NotificationLayer(const NotificationLayer&) = delete;
    NotificationLayer& operator=(const NotificationLayer&) = delete;

    NotificationService& service() const { return m_service; }

    /// True when the permission is already granted, else whatever asking for it gives.
    void ensureNotificationPermission(std::function<void(bool granted)> done);

    /// Starts rebuilding the whole schedule from `reminders` and returns: cancels every notification, then
    /// schedules one per reminder with notify on, in list order, each after the previous one is answered.
    /// A one-off whose moment has passed is skipped; a failing call ends the rebuild, leaving the rest
    /// unscheduled. A rebuild started later supersedes this one: it stops at its next step, so overlapping
    /// rebuilds leave the schedule of the latest list. Empty titles take `calendar.newReminder` in the
    /// interface language at the time of the call.
    void rescheduleNotifications(const QList<Reminder>& reminders);

    /// Schedules the prayer timer's notification `seconds` from now (rounded to whole seconds, at least 1),
    /// with sound "default". Answers its identifier, or nothing when the service failed.
    void scheduleTimerNotification(double seconds, const QString& title, const QString& body,
                                   std::function<void(std::optional<QString> id)> done);
    /// Cancels the timer's notification when `id` names one (present and not empty); failures are ignored.
    void cancelTimerNotification(const std::optional<QString>& id);

private:
    NotificationService& m_service;
    /// Held weakly by the callbacks in flight, so that answers arriving after the layer is gone are dropped.
    std::shared_ptr<detail::NotificationLayerState> m_shared;
};

} // namespace hl
