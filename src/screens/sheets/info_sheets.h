#pragma once

#include "calendar/traditions.h"
#include "i18n/catalogue.h"

#include <QDateTime>
#include <QString>

class QWidget;

namespace hl {

// The six sheets that are drawn once from their inputs and hold no state. Each returns a new widget without a
// parent, in the language of `tr` and the colours of the theme in force.

/// The feast `festKey` of the year of `viewDate`, else of the next year, as `calendar` keeps it; an empty
/// widget for a key that names no feast.
QWidget* buildFeastSheet(const QString& festKey, const QDateTime& viewDate, const Translator& tr,
                         const CalendarChoices& calendar = {});
/// The four seasons of the calendar's hemisphere, naming `season` (or, when empty, the season of the month of
/// `viewDate`) in its body; a key that names no season is spoken of as the first of them. When the season
/// ring shows the church year instead: its seasons in the year of `viewDate`, each with its days in that
/// year, colour and description, and in the body the season of `viewDate` with all its days.
QWidget* buildSeasonSheet(const QString& season, const QDateTime& viewDate, const Translator& tr,
                          const CalendarChoices& calendar = {});
/// How far the month of `viewDate` has come, the shown day counted as complete.
QWidget* buildMonthSheet(const QDateTime& viewDate, const Translator& tr);
/// The feasts of the month of `viewDate`, in date order.
QWidget* buildDaysSheet(const QDateTime& viewDate, const Translator& tr, const CalendarChoices& calendar = {});
QWidget* buildWeekdaysSheet(const Translator& tr);
/// The four fixed hours of prayer, whatever the user's reminders say.
QWidget* buildPrayerHoursSheet(const Translator& tr);

} // namespace hl
