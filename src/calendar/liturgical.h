#pragma once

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

/// One of the eight major feasts in a given year.
struct Feast {
    QString key;   ///< "epiphany", "ash", "palm", "goodfri", "easter", "ascension", "pentecost", "christmas"
    QString en;    ///< the English name, shown unchanged in every language
    LiturgicalColor color = LiturgicalColor::Gold;
    QString glyph; ///< the glyph kind that stands for the feast
    QDate date;

    bool operator==(const Feast&) const = default;
};

/// One of the four meteorological seasons of the northern hemisphere.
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

/// The date `n` calendar days after `date` (`n` may be negative); an invalid date stays invalid.
QDate addDays(QDate date, int n);

/// The eight feasts of `year` (clamped to 1583..9999) in ascending date order; a fresh list on every call.
QList<Feast> feastsOfYear(int year);

/// The feasts of `year` that fall in month index `month` (0–11), in date order: 0 to 3 of them. Any other
/// month index gives an empty list.
QList<Feast> feastsOfMonth(int year, int month);

/// The first feast on or after `date`, looking into the following year when needed. A feast on `date` itself
/// is returned. When no later feast exists within 1583..9999 (after Christmas 9999) it is Christmas 9999; an
/// invalid date counts as earlier than every day.
Feast nextFeast(QDate date);
/// The same for the local calendar day of `moment`; its time of day is dropped.
Feast nextFeast(const QDateTime& moment);

/// The four seasons in the order of the season sheet and the dial's season segments: winter, spring, summer,
/// autumn.
std::span<const Season> seasons();

/// The season whose months contain `month`; winter for any index outside 0–11.
const Season& seasonOfMonth(int month);

} // namespace hl
