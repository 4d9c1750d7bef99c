#include "calendar/liturgical.h"

#include <algorithm>

namespace hl {

namespace {

struct MonthDay {
    int month; // 1–12
    int day;   // 1–31
};

// The anonymous Gregorian algorithm. C++'s `/` and `%` truncate towards zero, which equals the algorithm's
// floor division only for non-negative operands; the range comments (valid for 1583..9999, so b is 15..99)
// show that every operand is, and the sweep below proves the result window at compile time.
constexpr MonthDay easterMonthDay(int year)
{
    const int a = year % 19;                        // [0, 18]  place in the 19-year lunar cycle
    const int b = year / 100;                       // [15, 99] century
    const int c = year % 100;                       // [0, 99]
    const int d = b / 4;                            // [3, 24]
    const int e = b % 4;                            // [0, 3]
    const int f = (b + 8) / 25;                     // [0, 4]
    const int g = (b - f + 1) / 3;                  // [5, 32]
    const int h = (19 * a + b - d - g + 15) % 30;   // [0, 29]  operand >= 22, since b - d - g >= 7
    const int i = c / 4;                            // [0, 24]
    const int k = c % 4;                            // [0, 3]
    const int l = (32 + 2 * e + 2 * i - h - k) % 7; // [0, 6]   operand in [0, 86]
    const int m = (a + 11 * h + 22 * l) / 451;      // [0, 1]   operand <= 469
    const int n = h + l - 7 * m + 114;              // [107, 149]
    return {.month = n / 31, .day = n % 31 + 1};    // month 3 (March) or 4 (April)
}

constexpr bool isInEasterWindow(MonthDay md)
{
    return (md.month == 3 && md.day >= 22 && md.day <= 31) || (md.month == 4 && md.day >= 1 && md.day <= 25);
}

constexpr bool easterStaysInWindow()
{
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year)
        if (!isInEasterWindow(easterMonthDay(year))) return false;
    return true;
}

static_assert(easterStaysInWindow(), "Easter must fall from 22 March to 25 April in every supported year");
static_assert(easterMonthDay(2038).month == 4 && easterMonthDay(2038).day == 25, "latest possible Easter");
static_assert(easterMonthDay(2285).month == 3 && easterMonthDay(2285).day == 22, "earliest possible Easter");

// A feast is either fixed to a month and day or hangs on Easter by a number of days.
struct FeastRow {
    const char* key;
    const char* en;
    LiturgicalColor color;
    const char* glyph;
    MonthDay fixed; // month 0 for a movable feast
    int easterOffset;
};

constexpr MonthDay kMovable{.month = 0, .day = 0};

// Calendar order in every year: with Easter in its window Ash Wednesday falls from 4 February to 10 March and
// Pentecost from 10 May to 13 June, between the two fixed feasts.
constexpr FeastRow kFeastRows[] = {
    {"epiphany", "Epiphany", LiturgicalColor::Gold, "star", {.month = 1, .day = 6}, 0},
    {"ash", "Ash Wednesday", LiturgicalColor::Violet, "cross", kMovable, -46},
    {"palm", "Palm Sunday", LiturgicalColor::Green, "leaf", kMovable, -7},
    {"goodfri", "Good Friday", LiturgicalColor::Red, "cross", kMovable, -2},
    {"easter", "Easter", LiturgicalColor::Gold, "cross", kMovable, 0},
    {"ascension", "Ascension", LiturgicalColor::Gold, "star", kMovable, 39},
    {"pentecost", "Pentecost", LiturgicalColor::Red, "flame", kMovable, 49},
    {"christmas", "Christmas", LiturgicalColor::Gold, "star", {.month = 12, .day = 25}, 0},
};
static_assert(std::size(kFeastRows) == 8);

} // namespace

QDate easterDate(int year)
{
    const int y = clampCalendarYear(year);
    const MonthDay md = easterMonthDay(y);
    return QDate(y, md.month, md.day);
}

QDate addDays(QDate date, int n)
{
    return date.addDays(n);
}

QList<Feast> feastsOfYear(int year)
{
    const int y = clampCalendarYear(year);
    const QDate easter = easterDate(y);
    QList<Feast> feasts;
    feasts.reserve(std::size(kFeastRows));
    for (const FeastRow& row : kFeastRows) {
        const QDate date = row.fixed.month != 0 ? QDate(y, row.fixed.month, row.fixed.day)
                                                : addDays(easter, row.easterOffset);
        feasts.append({.key = QString::fromLatin1(row.key),
                       .en = QString::fromLatin1(row.en),
                       .color = row.color,
                       .glyph = QString::fromLatin1(row.glyph),
                       .date = date});
    }
    std::stable_sort(feasts.begin(), feasts.end(),
                     [](const Feast& l, const Feast& r) { return l.date < r.date; });
    return feasts;
}

QList<Feast> feastsOfMonth(int year, int month)
{
    QList<Feast> feasts = feastsOfYear(year);
    feasts.removeIf([month](const Feast& f) { return f.date.month() != month + 1; });
    return feasts;
}

Feast nextFeast(QDate date)
{
    // An invalid date has year 0, which the clamp turns into the first calendar year.
    const int year = clampCalendarYear(date.year());
    const QList<Feast> candidates = feastsOfYear(year) + feastsOfYear(year + 1);
    for (const Feast& feast : candidates)
        if (feast.date >= date) return feast;
    return candidates.back();
}

Feast nextFeast(const QDateTime& moment)
{
    return nextFeast(localDate(moment));
}

std::span<const Season> seasons()
{
    static const std::array<Season, 4> kSeasons = {{
        {QStringLiteral("winter"), QStringLiteral("Winter"), {11, 0, 1}, QStringLiteral("snow")},
        {QStringLiteral("spring"), QStringLiteral("Spring"), {2, 3, 4}, QStringLiteral("leaf")},
        {QStringLiteral("summer"), QStringLiteral("Summer"), {5, 6, 7}, QStringLiteral("sun")},
        {QStringLiteral("autumn"), QStringLiteral("Autumn"), {8, 9, 10}, QStringLiteral("leaf")},
    }};
    return kSeasons;
}

const Season& seasonOfMonth(int month)
{
    const std::span<const Season> all = seasons();
    for (const Season& season : all)
        if (std::ranges::find(season.months, month) != season.months.end()) return season;
    return all.front();
}

} // namespace hl
