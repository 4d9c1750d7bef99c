#pragma once

#include "calendar/traditions.h"
#include "util/enum_names.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <span>

namespace hl {

// Every date here is a local civil date: calendar-day arithmetic on QDate, never on moments, so neither the
// time of day nor a daylight-saving shift can move a result to another day.

/// The years the church-year calendar is defined for: from the first Gregorian year to the last four-digit
/// one. A year outside the range is clamped into it (1500 reads as 1583, 12000 as 9999), so every function
/// below gives a real date for any int and never fails.
inline constexpr int kFirstCalendarYear = 1583;
inline constexpr int kLastCalendarYear = 9999;

constexpr int clampCalendarYear(int year)
{
    return year < kFirstCalendarYear  ? kFirstCalendarYear
           : year > kLastCalendarYear ? kLastCalendarYear
                                      : year;
}

/// The colours the church year paints its feasts in; each is also the palette field of that name.
enum class LiturgicalColor { Gold, Violet, Green, Red };
template <> struct EnumNames<LiturgicalColor> {
    static constexpr EnumName<LiturgicalColor> table[] = {{LiturgicalColor::Gold, "gold"},
                                                          {LiturgicalColor::Violet, "violet"},
                                                          {LiturgicalColor::Green, "green"},
                                                          {LiturgicalColor::Red, "red"}};
};

/// One feast of the church year in a given year.
struct Feast {
    /// "epiphany", "ash", "palm", "goodfri", "easter", "ascension", "pentecost", "christmas"; in the Orthodox
    /// traditions "theophany" and "cleanmon" in place of "epiphany" and "ash"; with more feasts also
    /// "advent", "maundy", "trinity" and "allsaints" (Western) or "allsaintssun" (Orthodox). Keys the
    /// catalogue texts `fest.<key>.name`, `.rule` and `.desc`.
    QString key;
    QString en; ///< the English name, shown unchanged in every language
    LiturgicalColor color = LiturgicalColor::Gold;
    QString glyph; ///< the glyph kind that stands for the feast
    QDate date;
    /// The catalogue key of the rule text where the tradition reckons the feast its own way (a Sunday
    /// transfer, the Julian calendar); empty where `fest.<key>.rule` says it.
    QString ruleKey = {};

    bool operator==(const Feast&) const = default;
};

/// The catalogue key of the text that says how `feast` is dated.
QString feastRuleKey(const Feast& feast);

/// One of the four meteorological seasons.
struct Season {
    QString key; ///< "winter", "spring", "summer", "autumn"; also the palette field that colours it
    QString en;  ///< the English name, shown unchanged on the season ring
    std::array<int, 3> months; ///< month indices 0–11 (January = 0)
    QString glyph;

    bool operator==(const Season&) const = default;
};

/// The local civil date of a moment, whatever time spec the QDateTime carries.
inline QDate localDate(const QDateTime& moment)
{
    return moment.toLocalTime().date();
}

/// Easter Sunday of `year` by the anonymous Gregorian algorithm; the year is clamped to 1583..9999. Always a
/// Sunday from 22 March to 25 April.
QDate easterDate(int year);
/// Easter Sunday of `year` (clamped to 1583..9999) as `tradition` keeps it, on the Gregorian calendar.
QDate easterDate(int year, Tradition tradition);
/// Easter Sunday of `year` (clamped) by the Julian computus, the Orthodox Easter: a Sunday from 22 March to
/// 25 April of the Julian calendar, given as the Gregorian date of that day (4 April to 8 May from 1900 to
/// 2099).
QDate julianEasterDate(int year);

/// The Gregorian date of day `day` of month `month` (1–12) of `year` (1 or later) on the Julian calendar; an
/// invalid date for a day that calendar does not have (30 February, 29 February 2023).
QDate fromJulianCalendar(int year, int month, int day);

/// The Gregorian date of `month`/`day` of `year` on the calendar the fixed feasts of `tradition` stand on:
/// the Julian one for the old-calendar Orthodox, else the Gregorian one.
QDate fixedFeastDate(int year, int month, int day, Tradition tradition);

/// The date of the feast `key` of `tradition` reckoned from `cycleYear`: from its Easter, or from its fixed
/// date in that year of the tradition's calendar. The result may lie in another Gregorian year (Christmas
/// on the old calendar falls in January of the next one). Feasts the "more feasts" switch adds count too;
/// a key the tradition does not keep gives an invalid date. `cycleYear` is clamped to 1581..10001.
QDate feastDateInCycle(QStringView key, int cycleYear, Tradition tradition);

/// The date `n` calendar days after `date` (`n` may be negative); an invalid date stays invalid.
QDate addDays(QDate date, int n);

/// The feasts of the tradition whose dates fall in `year` (clamped to 1583..9999), in ascending date order;
/// a fresh list on every call. Eight of them, twelve (Western) or eleven (Orthodox) with more feasts; never
/// two on one day. (From about 4000 on, the old calendar has drifted so far that its Advent Sunday can fall
/// in early January: one year then holds two and the next none.) With the default choices these are the
/// eight Western feasts in the table's order.
QList<Feast> feastsOfYear(int year, const CalendarChoices& choices = {});

/// The feasts of `year` that fall in month index `month` (0–11), in date order: 0 to 3 of them, 4 with more
/// feasts. Any other month index gives an empty list.
QList<Feast> feastsOfMonth(int year, int month, const CalendarChoices& choices = {});

/// The first feast on or after `date`, looking into the following year when needed. A feast on `date` itself
/// is returned. When no later feast exists within 1583..9999 it is the last feast of 9999; an invalid date
/// counts as earlier than every day.
Feast nextFeast(QDate date, const CalendarChoices& choices = {});
/// The same for the local calendar day of `moment`; its time of day is dropped.
Feast nextFeast(const QDateTime& moment, const CalendarChoices& choices = {});

/// The four seasons of `hemisphere` in the order of the season sheet and the dial's season segments, from
/// the one holding December: winter, spring, summer, autumn in the north; summer, autumn, winter, spring in
/// the south.
std::span<const Season> seasons(Hemisphere hemisphere = Hemisphere::North);

/// The season of `hemisphere` whose months contain `month`; the first of `seasons` for any index outside
/// 0–11.
const Season& seasonOfMonth(int month, Hemisphere hemisphere = Hemisphere::North);

/// The catalogue key of the text naming the months of `season` ("Dec–Feb"): `seasonRange.<key>` of the
/// northern season with the same months, so a southern summer reads "Dec–Feb".
QString seasonRangeKey(const Season& season);

} // namespace hl
