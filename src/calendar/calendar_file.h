#pragma once

#include "calendar/reminder.h"
#include "calendar/traditions.h"
#include "i18n/catalogue.h"
#include "platform/file_replace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace hl {

/// What goes into an iCalendar file for another calendar program.
struct CalendarFileRequest {
    int firstYear = 2026;           ///< clamped to 1583..9999
    int years = 5;                  ///< how many years of feasts from `firstYear`, 1 or more, to 9999 at most
    CalendarChoices calendar = {};  ///< the tradition and the "more feasts" switch
    QList<Reminder> reminders = {}; ///< written after the feasts; none when empty
    Translator tr = Translator();   ///< the language of the names and descriptions
    QDateTime stamp = {};           ///< the moment the file is made (DTSTAMP)
};

/// An iCalendar (RFC 5545) file written by libical, which folds its lines at 75 octets, ends them with CRLF
/// and escapes its texts:
/// - every feast of the tradition in the chosen years, as an all-day event with the feast's name and its
///   description and rule; its UID names the day, the feast and the tradition, so that importing the file
///   again updates the same events;
/// - every reminder that names a day, as an event at its local time (09:00 when it has none) without a time
///   zone, so it stays at that hour wherever the calendar is read; with the RRULE of its repeat and, when it
///   notifies, a display alarm at its start. Its UID comes from the reminder's id.
QByteArray calendarFile(const CalendarFileRequest& request);

/// Writes `calendarFile(request)` to `path` through a temporary file that replaces `path` only once complete;
/// a missing folder is not made (NoFolder). On failure says why, and nothing is left at `path` or beside it
/// that was not there before.
WriteFailure writeCalendarFile(const QString& path, const CalendarFileRequest& request);

} // namespace hl
