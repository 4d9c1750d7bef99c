#include "calendar/missed_reminders.h"

#include "platform/notification_schedule.h"

#include <algorithm>

namespace hl {

std::optional<qint64> reminderCreatedMs(const QString& id)
{
    bool ok = false;
    const qint64 ms = id.toLongLong(&ok, 36);
    // Ids are made lower case; a number of another kind (a hand edit, an import) tells nothing.
    if (!ok || ms <= 0 || id != id.toLower()) return std::nullopt;
    return ms;
}

std::vector<MissedReminder>
missedReminders(const QList<Reminder>& reminders, const Translator& tr, qint64 sinceMs, qint64 nowMs,
                const std::function<std::optional<qint64>(const QString& id)>& lastRung,
                const QTimeZone& zone)
{
    std::vector<MissedReminder> out;
    for (const Reminder& reminder : reminders) {
        std::optional<NotificationItem> item = reminderItem(reminder, tr);
        if (!item) continue;
        qint64 from = std::max(sinceMs, nowMs - kMissedWindowMs);
        if (const std::optional<qint64> created = reminderCreatedMs(reminder.id))
            from = std::max(from, *created);
        if (lastRung)
            if (const std::optional<qint64> rung = lastRung(reminder.id)) from = std::max(from, *rung);
        if (from >= nowMs) continue;

        // The trigger as a schedule made at `from` would have it: a one-off counts while its moment is later.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(from, zone);
        const std::optional<NotificationTrigger> trigger = triggerFor(*item, start);
        if (!trigger) continue;
        std::optional<qint64> latest;
        for (std::optional<QDateTime> next = nextFireTime(*trigger, start, start, zone);
             next && next->toMSecsSinceEpoch() <= nowMs; next = nextFireTime(*trigger, *next, start, zone))
            latest = next->toMSecsSinceEpoch();
        if (latest) out.push_back({.reminder = reminder, .item = std::move(*item), .dueMs = *latest});
    }
    return out;
}

} // namespace hl
