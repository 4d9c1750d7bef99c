#pragma once

#include "platform/notification_service.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace hl {

/// Whether `trigger` names moments that exist: hour 0–23 and minute 0–59 for the repeating kinds, weekday
/// 1–7, a monthly day 1–31, a yearly month and day that some year has (29 February is one, 30 February is
/// not), a valid date, and an interval of at least one second.
bool isWellFormed(const NotificationTrigger& trigger);

/// The first moment strictly after `after` at which `trigger` fires, with the wall-clock kinds read in
/// `zone`; nothing when it never fires again or is not well formed.
///
/// - Date fires once, at its moment. TimeInterval fires once, `seconds` after `scheduledAt` (which only it
///   reads).
/// - Daily, Weekly, Monthly and Yearly fire at hour:minute local time on every matching day. A monthly day
///   that a month lacks (29–31) and a yearly 29 February in a common year are skipped, never moved to the
///   last day of the month.
/// - A wall time the clocks skip when they spring forward is read with the offset in force before the jump
///   (02:30 on a day that jumps from 02:00 to 03:00 fires at 03:30), as reminders' one-off moments are. A
///   wall time that occurs twice when the clocks fall back fires once, at the first.
///
/// The result is in `zone`.
std::optional<QDateTime> nextFireTime(const NotificationTrigger& trigger, const QDateTime& after,
                                      const QDateTime& scheduledAt, const QTimeZone& zone);

} // namespace hl
