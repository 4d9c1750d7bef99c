#pragma once

#include "calendar/reminder.h"
#include "i18n/catalogue.h"

#include <QHash>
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

/// The words of reminders' notifications in one language, looked up once for a whole list.
class ReminderWording {
public:
    explicit ReminderWording(Translator tr);

    const Translator& translator() const { return m_tr; }
    /// What a reminder's notification shows: the item's title and body, the alarm sound, "Due at HH:MM" for
    /// a ring that comes late, and the labels of its actions; tagged with the reminder's id.
    NotificationContent content(const Reminder& reminder, const NotificationItem& item) const;

private:
    Translator m_tr;
    QString m_snooze;
    QString m_open;
    /// "Due at HH:MM" by minute of the day: a long list has many reminders at the same minutes.
    mutable QHash<int, QString> m_dueAt;
};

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
    /// rebuilds leave the schedule of the latest list. Texts are worded in the interface language at the
    /// time of the call (`ReminderWording`). However many reminders there are and however the service
    /// answers (at once or later), the rebuild runs in constant stack depth, and it hands the event loop
    /// back after every kSliceMs of work (on the clock's monotonic time), so a long list never holds up the
    /// interface for more than a frame.
    void rescheduleNotifications(const QList<Reminder>& reminders);

    /// While true, another program rings the reminders (the reminder agent): a rebuild cancels all and
    /// schedules none. The next rebuild takes the change.
    void setRemindersRungElsewhere(bool elsewhere) { m_remindersElsewhere = elsewhere; }
    bool areRemindersRungElsewhere() const { return m_remindersElsewhere; }

    /// The longest a rebuild works before it lets the event loop run.
    static constexpr qint64 kSliceMs = 8;

    /// Schedules the prayer timer's notification `seconds` from now (rounded to whole seconds, at least 1),
    /// with sound "default". Answers its identifier, or nothing when the service failed.
    void scheduleTimerNotification(double seconds, const QString& title, const QString& body,
                                   std::function<void(std::optional<QString> id)> done);
    /// Cancels the timer's notification when `id` names one (present and not empty); failures are ignored.
    void cancelTimerNotification(const std::optional<QString>& id);

private:
    NotificationService& m_service;
    TranslatorSource m_translator;
    bool m_remindersElsewhere = false;
    /// Held weakly by the callbacks in flight, so that answers arriving after the layer is gone are dropped.
    std::shared_ptr<detail::NotificationLayerState> m_shared;
};

} // namespace hl
