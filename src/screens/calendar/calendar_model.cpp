/*
 * Stateless helpers for the calendar views: month grid geometry, normalising a date to its month,
 * turning a stored reminder into editor values, wrapped stepper arithmetic, and text for times,
 * reminder lines, dates and weekdays. Where text is needed, the caller passes a Translator and the
 * wording comes from its catalogue.
 */
#include "screens/calendar/calendar_model.h"

#include "i18n/catalogue.h"

#include <QJsonArray>

namespace hl {

MonthShape monthShape(QDate date)
{
    if (!date.isValid()) return {};
    const QDate first = firstOfMonth(date);
    // dayOfWeek() counts Monday 1 … Sunday 7; the grid counts Sunday 0 … Saturday 6.
    const int leading = first.dayOfWeek() % 7;
    const int days = first.daysInMonth();
    // rows rounds the filled cells up to whole weeks: a 31-day month starting on Saturday (leading
    // 6) needs (6 + 31 + 6) / 7 = 6 rows, and a 28-day month starting on Sunday needs 4.
    return {.leading = leading, .days = days, .rows = (leading + days + 6) / 7};
}

QDate firstOfMonth(QDate date)
{
    // An invalid date gives an invalid QDate rather than a made-up day.
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

EditorValues editorValuesOf(const Reminder& reminder)
{
    EditorValues values{.title = reminder.title, .repeat = reminder.repeat, .notify = reminder.notify};
    // The editor opens at the time the reminder's notification would ring, so both read the stored text by
    // one rule; the item exists only for a notifying reminder, hence the copy with notify on.
    Reminder ringing = reminder;
    ringing.notify = true;
    // When no item can be made, hour and minute keep the defaults of 9 and 0.
    if (const std::optional<NotificationItem> item = reminderItem(ringing, Translator())) {
        values.hour = item->hour;
        values.minute = item->minute;
    }
    return values;
}

int wrapStep(int value, int step, int modulo)
{
    // A modulo below 1 returns 0 instead of dividing by zero.
    if (modulo < 1) return 0;
    const int moved = (value + step) % modulo;
    // C++ % keeps the dividend's sign, so a negative result is lifted: value 0, step −1, modulo 60
    // gives −1, then 59.
    return moved < 0 ? moved + modulo : moved;
}

QString timeOfDayText(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString reminderSubLine(const Reminder& reminder, const Translator& tr)
{
    // A reminder with no time shows "--".
    QString line = reminder.time.value_or(QStringLiteral("--"));
    if (reminder.repeat != Repeat::None)
        line += QStringLiteral(" · ") + tr.t(QStringLiteral("repeat.") + enumName(reminder.repeat));
    if (reminder.notify) line += QStringLiteral(" · \U0001F514");
    return line;
}

QString formatYmd(QDate date, const Translator& tr)
{
    return tr.t(u"date.ymd", {{QStringLiteral("y"), date.year()},
                              {QStringLiteral("m"), date.month()},
                              {QStringLiteral("d"), date.day()}});
}

QString weekdayName(QDate date, const Translator& tr)
{
    // Uses the same Sunday-first mapping as monthShape: Sunday's dayOfWeek 7 % 7 is 0, the array's
    // first entry.
    return tr.object(u"weekday.full").toArray().at(date.dayOfWeek() % 7).toString();
}

QString withoutLeadingGlyph(const QString& text)
{
    static const QString kGlyphs = QStringLiteral("\u2039\u203a\uff0b+");
    const QString trimmed = text.trimmed();
    // Only a single glyph is removed, and only when it is the first character after trimming. The
    // rest is trimmed again, so the space after the glyph goes too.
    if (!trimmed.isEmpty() && kGlyphs.contains(trimmed.front())) return trimmed.mid(1).trimmed();
    return trimmed;
}

} // namespace hl
