/*
 * Supplies the dial's fixed label tables, the daily rotation of verses and the state of each hour
 * of prayer against the clock. The tables are function-local statics built on first call, and the
 * spans returned over them stay valid for the whole run. verseOfDay picks an entry of the
 * catalogue's verse list with dailyIndex, and fixedOrDailyVerse prefers a fixed record when one is
 * named. prayerState compares an hour with a minute of the day, and prayerStateName gives the
 * state's text.
 */
#include "calendar/tables.h"

#include "i18n/catalogue.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <cstdlib>

namespace hl {

namespace {

Verse verseFromObject(const QJsonObject& record)
{
    return {.text = record.value(u"text").toString(), .ref = record.value(u"ref").toString()};
}

// Minutes either side of the hour that count as "now", and the look-ahead that counts as "soon".
constexpr int kNowWindow = 15;
constexpr int kSoonWindow = 60;

} // namespace

std::span<const PrayerHour> prayerHours()
{
    // This is built once, on first call, so every returned span points at the same storage.
    static const std::array<PrayerHour, 4> kHours = {{
        {6, QStringLiteral("Lauds"), QStringLiteral("sunrise")},
        {12, QStringLiteral("Sext"), QStringLiteral("cross")},
        {18, QStringLiteral("Vespers"), QStringLiteral("sunset")},
        {21, QStringLiteral("Compline"), QStringLiteral("moon")},
    }};
    return kHours;
}

std::span<const WeekdayRow> weekdays()
{
    static const std::array<WeekdayRow, 7> kWeekdays = {{
        {QStringLiteral("SUN"), true},
        {QStringLiteral("MON"), false},
        {QStringLiteral("TUE"), false},
        {QStringLiteral("WED"), false},
        {QStringLiteral("THU"), false},
        {QStringLiteral("FRI"), false},
        {QStringLiteral("SAT"), false},
    }};
    return kWeekdays;
}

std::span<const QString> monthLabels()
{
    static const std::array<QString, 12> kLabels = {
        QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"),
        QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC"),
    };
    return kLabels;
}

int dayOfYear(QDate date)
{
    // An invalid date counts as day 0, so dailyIndex then reduces the offset alone.
    return date.isValid() ? date.dayOfYear() : 0;
}

int dailyIndex(QDate date, int offset, int length)
{
    if (length < 1) return 0;
    // In 64 bits the sum cannot overflow for any int offset; the remainder then lies in (−length, length).
    const qint64 sum = qint64(dayOfYear(date)) + offset;
    const qint64 r = sum % length;
    // For example, day 1 with offset −5 and length 31 gives a sum of −4, a remainder of −4, and a
    // result of 27.
    return static_cast<int>(r < 0 ? r + length : r);
}

Verse verseOfDay(const Translator& tr, QDate date, int offset)
{
    // A missing or non-array value converts to an empty array, which gives an empty verse.
    const QJsonArray list = tr.object(u"verses").toArray();
    if (list.isEmpty()) return {};
    const int length = static_cast<int>(list.size());
    // A non-object entry converts to an empty object, so both text and ref come out empty.
    return verseFromObject(list.at(dailyIndex(date, offset, length)).toObject());
}

Verse fixedOrDailyVerse(const Translator& tr, const QString& fixedVerseKey, QDate date, int offset)
{
    if (!fixedVerseKey.isEmpty()) {
        const QJsonValue fixed = tr.object(fixedVerseKey);
        if (fixed.isObject() && fixed.toObject().value(u"text").isString())
            return verseFromObject(fixed.toObject());
    }
    return verseOfDay(tr, date, offset);
}

PrayerState prayerState(int hour, int nowMinute)
{
    // d is the number of minutes until the hour, negative once it has passed. For hour 18: at
    // 17:30 (1050) d is 30, giving Soon; at 18:15 (1095) d is −15, giving Now; at 18:20 d is −20,
    // giving Past.
    const qint64 d = qint64(hour) * 60 - nowMinute;
    // Now is tested first, and its bounds are inclusive, so the 15 minutes just before the hour
    // count as Now rather than Soon.
    if (std::abs(d) <= kNowWindow) return PrayerState::Now;
    if (d > 0 && d <= kSoonWindow) return PrayerState::Soon;
    if (d < 0) return PrayerState::Past;
    return PrayerState::Later;
}

QString prayerStateName(PrayerState state)
{
    switch (state) {
    case PrayerState::Now:
        return QStringLiteral("now");
    case PrayerState::Soon:
        return QStringLiteral("soon");
    case PrayerState::Past:
        return QStringLiteral("past");
    case PrayerState::Later:
        return QStringLiteral("later");
    }
    // Reached only for a value outside the four enumerators, which gets an empty text.
    return {};
}

} // namespace hl
