#pragma once

#include "calendar/reminder.h"

#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

namespace hl {

class Translator;

/// A reminder's moment that passed unheard.
struct MissedReminder {
    Reminder reminder;
    NotificationItem item;
    qint64 dueMs = 0; ///< milliseconds since the Unix epoch
};

/// When the reminder was made: the moment its id names (base-36 milliseconds), or nothing for an id that
/// does not read as one.
std::optional<qint64> reminderCreatedMs(const QString& id);

/// The moments of notifying reminders that passed while nothing rang them: for each reminder, in list order,
/// the latest moment after `sinceMs` (when the reminders were last looked after) and at or before `nowMs`,
/// looking back no further than kMissedWindowMs, nor to before the reminder was made, and only when it is
/// later than what `lastRung` says was rung for it. A repeating reminder thus gives its latest moment only.
/// Wall times are read in `zone`, as the schedule reads them.
std::vector<MissedReminder>
missedReminders(const QList<Reminder>& reminders, const Translator& tr, qint64 sinceMs, qint64 nowMs,
                const std::function<std::optional<qint64>(const QString& id)>& lastRung,
                const QTimeZone& zone);

} // namespace hl
