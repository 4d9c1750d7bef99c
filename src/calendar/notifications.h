#pragma once

#include "calendar/reminder.h"
#include "i18n/catalogue.h"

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

/// The program's side of notifications: the permission check, the rebuild of the reminder schedule and the
/// prayer timer's single notification. Holds no schedule of its own; failures of the service end an
/// operation quietly and never reach the caller.
///
/// `service` and `clock` must outlive the layer. Answers that arrive after the layer is gone are ignored.
class NotificationLayer {
public:
    /// The translator of the interface language at the time of asking.
    using TranslatorSource = std::function<Translator()>;

    /// Without a translator source, texts are English.
    NotificationLayer(NotificationService& service, const Clock& clock, TranslatorSource translator = {});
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
    /// interface language at the time of the call. However many reminders there are and however the service
    /// answers (at once or later), the rebuild runs in constant stack depth.
    void rescheduleNotifications(const QList<Reminder>& reminders);

    /// Schedules the prayer timer's notification `seconds` from now (rounded to whole seconds, at least 1),
    /// with sound "default". Answers its identifier, or nothing when the service failed.
    void scheduleTimerNotification(double seconds, const QString& title, const QString& body,
                                   std::function<void(std::optional<QString> id)> done);
    /// Cancels the timer's notification when `id` names one (present and not empty); failures are ignored.
    void cancelTimerNotification(const std::optional<QString>& id);

private:
    NotificationService& m_service;
    TranslatorSource m_translator;
    /// Held weakly by the callbacks in flight, so that answers arriving after the layer is gone are dropped.
    std::shared_ptr<detail::NotificationLayerState> m_shared;
};

} // namespace hl
