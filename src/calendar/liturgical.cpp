#include "calendar/liturgical.h"

#include <QHash>

#include <algorithm>

namespace hl {

namespace {

struct MonthDay {
    int month; // 1–12
    int day;   // 1–31
};

// The anonymous Gregorian algorithm. C++'s `/` and `%` truncate towards zero, which equals the algorithm's
// floor division only for non-negative operands; the range comments (valid for 1581..10001, so b is 15..100)
// show that every operand is, and the sweep below proves the result window at compile time.
constexpr MonthDay easterMonthDay(int year)
{
    const int a = year % 19;                        // [0, 18]  place in the 19-year lunar cycle
    const int b = year / 100;                       // [15, 100] century
    const int c = year % 100;                       // [0, 99]
    const int d = b / 4;                            // [3, 25]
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

// The Julian computus as Meeus gives it: the paschal full moon follows a plain 19-year cycle and the
// weekday a 28-year one, with no century corrections. The result is a date of the Julian calendar.
constexpr MonthDay julianEasterMonthDay(int year)
{
    const int a = year % 4;                        // [0, 3]   place in the leap-year cycle
    const int b = year % 7;                        // [0, 6]
    const int c = year % 19;                       // [0, 18]  place in the 19-year lunar cycle
    const int d = (19 * c + 15) % 30;              // [0, 29]  days from 21 March to the paschal full moon
    const int e = (2 * a + 4 * b - d + 34) % 7;    // [0, 6]   operand in [5, 58]
    const int n = d + e + 114;                     // [114, 149]
    return {.month = n / 31, .day = n % 31 + 1};   // month 3 (March) or 4 (April)
}

// The years a feast may be reckoned from: a feast of 1583 can hang on a fixed day of 1582 (the old calendar's
// Christmas falls in January of the next year), and the seasons of a year reach into the church years on
// either side, whose Advent and Christmas are reckoned from the year before them.
constexpr int kFirstCycleYear = kFirstCalendarYear - 2;
constexpr int kLastCycleYear = kLastCalendarYear + 2;

constexpr bool isInEasterWindow(MonthDay md)
{
    return (md.month == 3 && md.day >= 22 && md.day <= 31) || (md.month == 4 && md.day >= 1 && md.day <= 25);
}

constexpr bool easterStaysInWindow()
{
    for (int year = kFirstCycleYear; year <= kLastCycleYear; ++year)
        if (!isInEasterWindow(easterMonthDay(year)) || !isInEasterWindow(julianEasterMonthDay(year)))
            return false;
    return true;
}

static_assert(easterStaysInWindow(), "Easter must fall from 22 March to 25 April in every supported year");
static_assert(easterMonthDay(2038).month == 4 && easterMonthDay(2038).day == 25, "latest possible Easter");
static_assert(easterMonthDay(2285).month == 3 && easterMonthDay(2285).day == 22, "earliest possible Easter");

constexpr bool isJulianLeapYear(int year)
{
    return year % 4 == 0;
}

// The Julian Day Number of a Julian-calendar date (Richards' algorithm), the count QDate keeps its days in.
// The year is shifted to begin in March and to start at -4800, so every operand is non-negative for year >= 1.
constexpr qint64 julianCalendarDayNumber(int year, int month, int day)
{
    const int a = (14 - month) / 12;             // 1 for January and February, else 0
    const qint64 y = qint64(year) + 4800 - a;    // >= 4799
    const int m = month + 12 * a - 3;            // [0, 11], March = 0
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}
static_assert(julianCalendarDayNumber(1999, 12, 19) == 2451545, "Julian 19 December 1999 is 1 January 2000");
static_assert(julianCalendarDayNumber(2025, 12, 25) - julianCalendarDayNumber(2025, 12, 24) == 1);

// How a feast or a season boundary is dated: a fixed day of the tradition's calendar or a distance from
// Easter, optionally moved forward to the next Sunday (a Sunday stays).
enum class Anchor { Fixed, Easter };
struct DateRule {
    Anchor anchor;
    MonthDay fixed; // the fixed day, for Anchor::Fixed
    int offset;     // days added to the anchor
    bool toSunday;
};

constexpr DateRule fixedDay(int month, int day, int offset = 0)
{
    return {.anchor = Anchor::Fixed, .fixed = {.month = month, .day = day}, .offset = offset, .toSunday = false};
}
constexpr DateRule fromEaster(int offset)
{
    return {.anchor = Anchor::Easter, .fixed = {.month = 0, .day = 0}, .offset = offset, .toSunday = false};
}
constexpr DateRule sundayOnOrAfter(DateRule rule)
{
    rule.toSunday = true;
    return rule;
}

struct FeastRow {
    const char* key;
    const char* en;
    LiturgicalColor color;
    const char* glyph;
    DateRule rule;
    const char* ruleKey; // null: the feast's own `fest.<key>.rule`
};

// Every feast once; the traditions below list the ones they keep.
constexpr FeastRow kEpiphany{"epiphany", "Epiphany", LiturgicalColor::Gold, "star", fixedDay(1, 6), nullptr};
// Where Epiphany is not a holiday it is kept on the Sunday from 2 to 8 January.
constexpr FeastRow kEpiphanySunday{"epiphany", "Epiphany",    LiturgicalColor::Gold, "star",
                                   sundayOnOrAfter(fixedDay(1, 2)), "festRule.epiphanySunday"};
constexpr FeastRow kTheophany{"theophany", "Theophany", LiturgicalColor::Gold, "shell", fixedDay(1, 6), nullptr};
constexpr FeastRow kTheophanyJulian{"theophany", "Theophany", LiturgicalColor::Gold, "shell", fixedDay(1, 6),
                                    "festRule.theophanyJulian"};
constexpr FeastRow kAsh{"ash", "Ash Wednesday", LiturgicalColor::Violet, "cross", fromEaster(-46), nullptr};
constexpr FeastRow kCleanMonday{"cleanmon", "Clean Monday", LiturgicalColor::Violet, "cross", fromEaster(-48),
                                nullptr};
constexpr FeastRow kPalm{"palm", "Palm Sunday", LiturgicalColor::Green, "leaf", fromEaster(-7), nullptr};
constexpr FeastRow kGoodFriday{"goodfri", "Good Friday", LiturgicalColor::Red, "cross", fromEaster(-2), nullptr};
constexpr FeastRow kEaster{"easter", "Easter", LiturgicalColor::Gold, "cross", fromEaster(0), nullptr};
constexpr FeastRow kEasterJulian{"easter", "Easter", LiturgicalColor::Gold, "cross", fromEaster(0),
                                 "festRule.easterJulian"};
constexpr FeastRow kAscension{"ascension", "Ascension", LiturgicalColor::Gold, "star", fromEaster(39), nullptr};
constexpr FeastRow kAscensionSunday{"ascension", "Ascension", LiturgicalColor::Gold, "star", fromEaster(42),
                                    "festRule.ascensionSunday"};
constexpr FeastRow kPentecost{"pentecost", "Pentecost", LiturgicalColor::Red, "flame", fromEaster(49), nullptr};
constexpr FeastRow kChristmas{"christmas", "Christmas", LiturgicalColor::Gold, "star", fixedDay(12, 25), nullptr};
constexpr FeastRow kChristmasJulian{"christmas", "Christmas", LiturgicalColor::Gold, "star", fixedDay(12, 25),
                                    "festRule.christmasJulian"};
// The fourth Sunday before Christmas is the first Sunday on or after the day four weeks before it.
constexpr FeastRow kAdventSunday{"advent", "First Sunday of Advent", LiturgicalColor::Violet, "flame",
                                 sundayOnOrAfter(fixedDay(12, 25, -28)), nullptr};
constexpr FeastRow kMaundy{"maundy", "Maundy Thursday", LiturgicalColor::Violet, "chalice", fromEaster(-3),
                           nullptr};
constexpr FeastRow kTrinity{"trinity", "Trinity Sunday", LiturgicalColor::Gold, "sun", fromEaster(56), nullptr};
constexpr FeastRow kAllSaintsSunday{"allsaintssun", "Sunday of All Saints", LiturgicalColor::Gold, "star",
                                    fromEaster(56), nullptr};
constexpr FeastRow kAllSaints{"allsaints", "All Saints", LiturgicalColor::Gold, "star", fixedDay(11, 1), nullptr};

// Calendar order in every year for the Western eight: with Easter in its window Ash Wednesday falls from
// 4 February to 10 March and Pentecost from 10 May to 13 June, between the two fixed feasts.
constexpr FeastRow kWesternFeasts[] = {kEpiphany, kAsh, kPalm, kGoodFriday, kEaster, kAscension, kPentecost,
                                       kChristmas};
constexpr FeastRow kWesternSundayFeasts[] = {kEpiphanySunday, kAsh,             kPalm,      kGoodFriday,
                                             kEaster,         kAscensionSunday, kPentecost, kChristmas};
constexpr FeastRow kOrthodoxFeasts[] = {kTheophany,    kCleanMonday, kPalm,      kGoodFriday,
                                        kEasterJulian, kAscension,   kPentecost, kChristmas};
constexpr FeastRow kOldCalendarFeasts[] = {kTheophanyJulian, kCleanMonday, kPalm,      kGoodFriday,
                                           kEasterJulian,    kAscension,   kPentecost, kChristmasJulian};
constexpr FeastRow kWesternMore[] = {kAdventSunday, kMaundy, kTrinity, kAllSaints};
constexpr FeastRow kOrthodoxMore[] = {kAdventSunday, kMaundy, kAllSaintsSunday};

struct TraditionRules {
    Tradition tradition;
    bool julianComputus;
    bool julianFixedDays;
    std::span<const FeastRow> feasts;
    std::span<const FeastRow> more; // added by the "more feasts" switch
};

constexpr TraditionRules kTraditions[] = {
    {Tradition::Western, false, false, kWesternFeasts, kWesternMore},
    {Tradition::WesternSunday, false, false, kWesternSundayFeasts, kWesternMore},
    {Tradition::Orthodox, true, false, kOrthodoxFeasts, kOrthodoxMore},
    {Tradition::OrthodoxOld, true, true, kOldCalendarFeasts, kOrthodoxMore},
};
static_assert(std::size(kTraditions) == std::size(EnumNames<Tradition>::table));

const TraditionRules& rulesOf(Tradition t)
{
    for (const TraditionRules& r : kTraditions)
        if (r.tradition == t) return r;
    return kTraditions[0];
}

QDate easterOfCycle(int year, const TraditionRules& rules)
{
    const int y = std::clamp(year, kFirstCycleYear, kLastCycleYear);
    if (!rules.julianComputus) {
        const MonthDay md = easterMonthDay(y);
        return QDate(y, md.month, md.day);
    }
    const MonthDay md = julianEasterMonthDay(y);
    return fromJulianCalendar(y, md.month, md.day);
}

// The day `rule` gives from its anchor: the offset, then on to the Sunday where it asks for one.
QDate fromAnchor(const DateRule& rule, QDate anchor)
{
    const QDate date = anchor.addDays(rule.offset);
    // QDate counts Monday 1 … Sunday 7, so a Sunday moves by 0 days and a Monday by 6.
    return rule.toSunday ? date.addDays((7 - date.dayOfWeek()) % 7) : date;
}

QDate dateOf(const DateRule& rule, int cycleYear, const TraditionRules& rules)
{
    const int y = std::clamp(cycleYear, kFirstCycleYear, kLastCycleYear);
    return fromAnchor(rule, rule.anchor == Anchor::Easter
                                ? easterOfCycle(y, rules)
                                : fixedFeastDate(y, rule.fixed.month, rule.fixed.day, rules.tradition));
}

Feast feastOf(const FeastRow& row)
{
    return {.key = QString::fromLatin1(row.key),
            .en = QString::fromLatin1(row.en),
            .color = row.color,
            .glyph = QString::fromLatin1(row.glyph),
            .date = {},
            .ruleKey = row.ruleKey ? QString::fromLatin1(row.ruleKey) : QString()};
}

// The records of every row without a date, made once: the dial asks for the month's feasts at every
// redraw, and copying a made record only shares its texts.
const Feast& undatedFeast(const FeastRow& row)
{
    static const QHash<const FeastRow*, Feast> kMade = [] {
        QHash<const FeastRow*, Feast> made;
        for (const TraditionRules& t : kTraditions)
            for (std::span<const FeastRow> rows : {t.feasts, t.more})
                for (const FeastRow& r : rows)
                    made.insert(&r, feastOf(r));
        return made;
    }();
    return *kMade.find(&row);
}

} // namespace

QString feastRuleKey(const Feast& feast)
{
    return feast.ruleKey.isEmpty() ? QLatin1String("fest.") + feast.key + QLatin1String(".rule") : feast.ruleKey;
}

QDate easterDate(int year)
{
    const int y = clampCalendarYear(year);
    const MonthDay md = easterMonthDay(y);
    return QDate(y, md.month, md.day);
}

QDate easterDate(int year, Tradition tradition)
{
    return easterOfCycle(clampCalendarYear(year), rulesOf(tradition));
}

QDate addDays(QDate date, int n)
{
    return date.addDays(n);
}

QDate julianEasterDate(int year)
{
    return easterDate(year, Tradition::Orthodox);
}

QDate fromJulianCalendar(int year, int month, int day)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1) return {};
    const int days = kDays[month - 1] + (month == 2 && isJulianLeapYear(year) ? 1 : 0);
    if (day > days) return {};
    return QDate::fromJulianDay(julianCalendarDayNumber(year, month, day));
}

QDate fixedFeastDate(int year, int month, int day, Tradition tradition)
{
    return rulesOf(tradition).julianFixedDays ? fromJulianCalendar(year, month, day) : QDate(year, month, day);
}

QDate feastDateInCycle(QStringView key, int cycleYear, Tradition tradition)
{
    const TraditionRules& rules = rulesOf(tradition);
    for (std::span<const FeastRow> rows : {rules.feasts, rules.more})
        for (const FeastRow& row : rows)
            if (key == QLatin1StringView(row.key)) return dateOf(row.rule, cycleYear, rules);
    return {};
}

QList<Feast> feastsOfYear(int year, const CalendarChoices& choices)
{
    const int y = clampCalendarYear(year);
    const TraditionRules& rules = rulesOf(choices.tradition);
    const QDate easter = easterOfCycle(y, rules);
    QList<Feast> feasts;
    feasts.reserve(qsizetype(rules.feasts.size() + rules.more.size()));
    const auto add = [&](const FeastRow& row, QDate date) {
        Feast feast = undatedFeast(row);
        feast.date = date;
        feasts.append(std::move(feast));
    };
    const auto addAll = [&](std::span<const FeastRow> rows) {
        for (const FeastRow& row : rows) {
            // A feast hung on Easter stays in Easter's year: at most 48 days before an Easter that falls
            // from March to early July, and 56 after it.
            if (row.rule.anchor == Anchor::Easter) {
                add(row, fromAnchor(row.rule, easter));
                continue;
            }
            // A fixed day of the old calendar can fall in the next Gregorian year (Christmas on 7 January),
            // so it is reckoned from this year and the one before and kept where it lands in this one. Mostly
            // exactly one of the two lands here; once the old calendar has drifted a month behind, a Sunday
            // near New Year can land twice in one year and not at all in the next.
            for (int cycle : {y - 1, y}) {
                const QDate date = dateOf(row.rule, cycle, rules);
                if (date.year() == y) add(row, date);
            }
        }
    };
    addAll(rules.feasts);
    if (choices.moreFeasts) addAll(rules.more);
    std::stable_sort(feasts.begin(), feasts.end(),
                     [](const Feast& l, const Feast& r) { return l.date < r.date; });
    return feasts;
}

QList<Feast> feastsOfMonth(int year, int month, const CalendarChoices& choices)
{
    QList<Feast> feasts = feastsOfYear(year, choices);
    feasts.removeIf([month](const Feast& f) { return f.date.month() != month + 1; });
    return feasts;
}

Feast nextFeast(QDate date, const CalendarChoices& choices)
{
    // An invalid date has year 0, which the clamp turns into the first calendar year.
    const int year = clampCalendarYear(date.year());
    // Each year's list holds only its own days, so the two lists together stay in date order.
    const QList<Feast> candidates = feastsOfYear(year, choices) + feastsOfYear(year + 1, choices);
    for (const Feast& feast : candidates)
        if (feast.date >= date) return feast;
    return candidates.back();
}

Feast nextFeast(const QDateTime& moment, const CalendarChoices& choices)
{
    return nextFeast(localDate(moment), choices);
}

std::span<const Season> seasons(Hemisphere hemisphere)
{
    static const std::array<Season, 4> kNorth = {{
        {QStringLiteral("winter"), QStringLiteral("Winter"), {11, 0, 1}, QStringLiteral("snow")},
        {QStringLiteral("spring"), QStringLiteral("Spring"), {2, 3, 4}, QStringLiteral("leaf")},
        {QStringLiteral("summer"), QStringLiteral("Summer"), {5, 6, 7}, QStringLiteral("sun")},
        {QStringLiteral("autumn"), QStringLiteral("Autumn"), {8, 9, 10}, QStringLiteral("leaf")},
    }};
    // Half a year on: the same month groups in the same order, each under the opposite season.
    static const std::array<Season, 4> kSouth = {{
        {QStringLiteral("summer"), QStringLiteral("Summer"), {11, 0, 1}, QStringLiteral("sun")},
        {QStringLiteral("autumn"), QStringLiteral("Autumn"), {2, 3, 4}, QStringLiteral("leaf")},
        {QStringLiteral("winter"), QStringLiteral("Winter"), {5, 6, 7}, QStringLiteral("snow")},
        {QStringLiteral("spring"), QStringLiteral("Spring"), {8, 9, 10}, QStringLiteral("leaf")},
    }};
    return hemisphere == Hemisphere::South ? std::span<const Season>(kSouth) : std::span<const Season>(kNorth);
}

const Season& seasonOfMonth(int month, Hemisphere hemisphere)
{
    const std::span<const Season> all = seasons(hemisphere);
    for (const Season& season : all)
        if (std::ranges::find(season.months, month) != season.months.end()) return season;
    return all.front();
}

QString seasonRangeKey(const Season& season)
{
    for (const Season& north : seasons(Hemisphere::North))
        if (north.months == season.months) return QLatin1String("seasonRange.") + north.key;
    return QLatin1String("seasonRange.") + season.key;
}

} // namespace hl
