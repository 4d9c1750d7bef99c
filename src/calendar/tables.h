#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <span>

namespace hl {

class Translator;

/// A verse shortened to a phrase, with its reference in the style of the language.
struct Verse {
    QString text;
    QString ref;

    bool operator==(const Verse&) const = default;
};

/// One of the four canonical hours of prayer.
struct PrayerHour {
    int hour;      ///< 0–23; the minute is always 0
    QString en;    ///< the Latin office name: the key of `prayerName.*` and `prayerVerse.*`, shown unchanged
    QString glyph; ///< the glyph kind drawn for the hour
};

/// Lauds 6, Sext 12, Vespers 18, Compline 21.
std::span<const PrayerHour> prayerHours();

/// One weekday of the dial's weekday ring.
struct WeekdayRow {
    QString en;   ///< "SUN" … "SAT", drawn in every language
    bool sabbath; ///< Sunday only
};

/// Indexed 0–6 with Sunday = 0.
std::span<const WeekdayRow> weekdays();

/// "JAN" … "DEC", indexed by month index 0–11, drawn on the month ring in every language.
std::span<const QString> monthLabels();

/// 1 for 1 January up to 365 or 366 for 31 December; 0 for an invalid date.
int dayOfYear(QDate date);

/// (dayOfYear(date) + offset) mod length, always in 0..length − 1, for negative offsets too. A length below 1
/// indexes nothing and gives 0.
int dailyIndex(QDate date, int offset = 0, int length = 31);

/// Entry dailyIndex(date, offset, size) of the `verses` list of `tr`'s language (English when the language
/// has none). Fields that are missing or not texts are empty, as is the whole verse for an empty list.
Verse verseOfDay(const Translator& tr, QDate date, int offset = 0);

/// The verse a dial shows: the record at `fixedVerseKey` when the key is set and leads to a record whose
/// `text` is a text (looked up with the English fallback), else the verse of the day.
Verse fixedOrDailyVerse(const Translator& tr, const QString& fixedVerseKey, QDate date, int offset = 0);

/// How an hour of prayer stands against the time of day.
enum class PrayerState {
    Now,   ///< within 15 minutes either side of the hour
    Soon,  ///< due within the next hour
    Past,  ///< over for today
    Later, ///< more than an hour ahead
};

/// The minute of the day, 0–1439; seconds are ignored.
inline int minuteOfDay(QTime time)
{
    return time.hour() * 60 + time.minute();
}

/// The state of the hour of prayer at `hour` (0–23) when the time of day is `nowMinute` (a `minuteOfDay`).
PrayerState prayerState(int hour, int nowMinute);

/// "now", "soon", "past" or "later".
QString prayerStateName(PrayerState state);

} // namespace hl
