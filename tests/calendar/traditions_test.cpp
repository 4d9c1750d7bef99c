/*
 * Cross-checks the feast calendar of each tradition: Julian-to-Gregorian conversion against Qt's
 * Julian calendar, Orthodox Easter against a paschal-table reckoning and announced dates, and
 * whole years of feasts for the Western, Sunday-transfer, Orthodox and old-calendar choices.
 * Further tests sweep the supported years for ordering, uniqueness and weekday rules. They then
 * cover rule-text keys, next-feast lookup across New Year, tradition name parsing and
 * southern-hemisphere seasons. The helpers julian and julianEasterByTable build expected dates
 * through QCalendar alone, so agreement does not depend on the code being tested.
 */
#include "calendar/liturgical.h"
#include "support/qt_printers.h"

#include <QCalendar>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace hl {
namespace {

// The four traditions the sweeps loop over; a tradition left out here is not swept.
constexpr Tradition kAllTraditions[] = {Tradition::Western, Tradition::WesternSunday, Tradition::Orthodox,
                                        Tradition::OrthodoxOld};

// QDate holds an absolute day, so a date built on the Julian calendar compares directly with
// Gregorian QDates.
QDate julian(int y, int m, int d)
{
    return QDate(y, m, d, QCalendar(QCalendar::System::Julian));
}

// The Orthodox Easter another way: the Dionysian table of paschal full moons by golden number, on the
// Julian calendar, and the Sunday after it found through Qt's own Julian calendar.
QDate julianEasterByTable(int year)
{
    struct MonthDay {
        int month, day;
    };
    // Indexed by year % 19; each entry is a Julian month and day.
    static constexpr MonthDay kPaschalFullMoon[19] = {
        {4, 5},  {3, 25}, {4, 13}, {4, 2},  {3, 22}, {4, 10}, {3, 30}, {4, 18}, {4, 7},  {3, 27},
        {4, 15}, {4, 4},  {3, 24}, {4, 12}, {4, 1},  {3, 21}, {4, 9},  {3, 29}, {4, 17},
    };
    // year % 19 is the golden number less one, so it indexes the table from 0.
    const MonthDay moon = kPaschalFullMoon[year % 19];
    QDate day = julian(year, moon.month, moon.day);
    // The do-while steps at least one day, so a full moon that is itself a Sunday puts Easter on
    // the next Sunday, never the same day.
    do
        day = day.addDays(1);
    while (day.dayOfWeek() != Qt::Sunday);
    return day;
}

TEST(JulianCalendar, AgreesWithQtsJulianCalendar)
{
    // The first, the twenty-eighth and the last day of every month, across every year a feast is reckoned
    // from: each century's leap day that only the Julian calendar keeps moves the difference by one.
    const QCalendar qtJulian(QCalendar::System::Julian);
    for (int year = 1582; year <= 10000; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 28, qtJulian.daysInMonth(month, year)})
                ASSERT_EQ(fromJulianCalendar(year, month, day), QDate(year, month, day, qtJulian))
                    << year << '-' << month << '-' << day;
    // The Julian leap day of 2100, which the Gregorian calendar lacks, lands on Gregorian 14
    // March: the two calendars are 13 days apart then.
    EXPECT_EQ(fromJulianCalendar(2100, 2, 29), QDate(2100, 3, 14));
    // Out-of-range Julian days and months give an invalid QDate instead of rolling over, and year
    // 0 is rejected too.
    EXPECT_FALSE(fromJulianCalendar(2023, 2, 29).isValid());
    EXPECT_FALSE(fromJulianCalendar(2024, 2, 30).isValid());
    EXPECT_FALSE(fromJulianCalendar(2024, 13, 1).isValid());
    EXPECT_FALSE(fromJulianCalendar(0, 1, 1).isValid());
}

TEST(JulianEaster, EveryYearAgreesWithThePaschalTableAndIsASunday)
{
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
        const QDate easter = julianEasterDate(year);
        ASSERT_EQ(easter, julianEasterByTable(year)) << year;
        ASSERT_EQ(easter.dayOfWeek(), Qt::Sunday) << year;
        ASSERT_EQ(easter.year(), year) << year;
        // The bounds follow from the table: the earliest moon, 21 March, plus one day, and the
        // latest, 18 April, plus a full week.
        ASSERT_GE(easter, julian(year, 3, 22)) << year;
        ASSERT_LE(easter, julian(year, 4, 25)) << year;
        ASSERT_EQ(easterDate(year, Tradition::OrthodoxOld), easter) << year;
        ASSERT_EQ(easterDate(year, Tradition::WesternSunday), easterDate(year)) << year;
    }
}

TEST(JulianEaster, PublishedDates)
{
    // Orthodox Easter as the churches announced it; the years marked shared are the Western date as well.
    const std::map<int, QDate> published = {
        {2000, QDate(2000, 4, 30)},
        {2001, QDate(2001, 4, 15)} /* shared */,
        {2008, QDate(2008, 4, 27)},
        {2010, QDate(2010, 4, 4)} /* shared */,
        {2013, QDate(2013, 5, 5)},
        {2016, QDate(2016, 5, 1)},
        {2017, QDate(2017, 4, 16)} /* shared */,
        {2018, QDate(2018, 4, 8)},
        {2019, QDate(2019, 4, 28)},
        {2020, QDate(2020, 4, 19)},
        {2021, QDate(2021, 5, 2)},
        {2022, QDate(2022, 4, 24)},
        {2023, QDate(2023, 4, 16)},
        {2024, QDate(2024, 5, 5)},
        {2025, QDate(2025, 4, 20)} /* shared */,
        {2026, QDate(2026, 4, 12)},
        {2027, QDate(2027, 5, 2)},
        {2028, QDate(2028, 4, 16)} /* shared */,
        {2029, QDate(2029, 4, 8)},
        {2030, QDate(2030, 4, 28)},
    };
    for (const auto& [year, easter] : published)
        EXPECT_EQ(easterDate(year, Tradition::Orthodox), easter) << year;
    // A year before the supported range returns the same QDate as 1583 rather than an invalid
    // date.
    EXPECT_EQ(easterDate(1582, Tradition::Orthodox), easterDate(1583, Tradition::Orthodox)) << "clamped";
}

// Each case lists the feasts a tradition and year should produce.
struct TraditionCase {
    const char* name;
    int year;
    CalendarChoices choices;
    // The whole vector is compared, so keys, dates, count and order must all match.
    std::vector<std::pair<QString, QDate>> feasts; ///< in date order
};

// Sunday transfers: 6 January 2026 is a Tuesday, so Epiphany moves back to Sunday 4 January, while
// in 2023 a Friday moves it on to the 8th. Ascension moves from Thursday to the following Sunday.
// Advent is the fourth Sunday before Christmas: 25 December 2026 is a Friday, giving 20, 13 and 6
// December, then 29 November.
TEST(Traditions, FeastsOfYearsWhereTheTraditionsDiffer)
{
    // d builds Gregorian dates, so old-calendar rows are written as their Gregorian equivalents,
    // e.g. Christmas on 7 January.
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    // Offsets the rows encode: Ascension is Easter plus 39 days (5 April to 14 May 2026), Ash
    // Wednesday Easter minus 46, Clean Monday Easter minus 48 (12 April to 23 February), and
    // Trinity or All Saints Sunday Pentecost plus 7. The old calendar's fixed feasts fall 13 days
    // late in 2026 and 14 in 2101. Its Christmas opens the list because Julian 25 December of the
    // year before lands on 7 January.
    const TraditionCase cases[] = {
        {.name = "Western 2026",
         .year = 2026,
         .choices = {},
         .feasts = {{"epiphany", d(2026, 1, 6)},
                    {"ash", d(2026, 2, 18)},
                    {"palm", d(2026, 3, 29)},
                    {"goodfri", d(2026, 4, 3)},
                    {"easter", d(2026, 4, 5)},
                    {"ascension", d(2026, 5, 14)},
                    {"pentecost", d(2026, 5, 24)},
                    {"christmas", d(2026, 12, 25)}}},
        {.name = "Sunday transfers 2026: Epiphany on 4 January, Ascension three days later",
         .year = 2026,
         .choices = {.tradition = Tradition::WesternSunday},
         .feasts = {{"epiphany", d(2026, 1, 4)},
                    {"ash", d(2026, 2, 18)},
                    {"palm", d(2026, 3, 29)},
                    {"goodfri", d(2026, 4, 3)},
                    {"easter", d(2026, 4, 5)},
                    {"ascension", d(2026, 5, 17)},
                    {"pentecost", d(2026, 5, 24)},
                    {"christmas", d(2026, 12, 25)}}},
        {.name = "Sunday transfers 2023: 6 January a Friday, Epiphany on the 8th",
         .year = 2023,
         .choices = {.tradition = Tradition::WesternSunday},
         .feasts = {{"epiphany", d(2023, 1, 8)},
                    {"ash", d(2023, 2, 22)},
                    {"palm", d(2023, 4, 2)},
                    {"goodfri", d(2023, 4, 7)},
                    {"easter", d(2023, 4, 9)},
                    {"ascension", d(2023, 5, 21)},
                    {"pentecost", d(2023, 5, 28)},
                    {"christmas", d(2023, 12, 25)}}},
        {.name = "Orthodox 2026: Easter a week after the Western one, Clean Monday for Ash Wednesday",
         .year = 2026,
         .choices = {.tradition = Tradition::Orthodox},
         .feasts = {{"theophany", d(2026, 1, 6)},
                    {"cleanmon", d(2026, 2, 23)},
                    {"palm", d(2026, 4, 5)},
                    {"goodfri", d(2026, 4, 10)},
                    {"easter", d(2026, 4, 12)},
                    {"ascension", d(2026, 5, 21)},
                    {"pentecost", d(2026, 5, 31)},
                    {"christmas", d(2026, 12, 25)}}},
        {.name = "Old calendar 2026: Christmas opens the year",
         .year = 2026,
         .choices = {.tradition = Tradition::OrthodoxOld},
         .feasts = {{"christmas", d(2026, 1, 7)},
                    {"theophany", d(2026, 1, 19)},
                    {"cleanmon", d(2026, 2, 23)},
                    {"palm", d(2026, 4, 5)},
                    {"goodfri", d(2026, 4, 10)},
                    {"easter", d(2026, 4, 12)},
                    {"ascension", d(2026, 5, 21)},
                    {"pentecost", d(2026, 5, 31)}}},
        {.name = "Orthodox 2024: Easter five weeks after the Western one",
         .year = 2024,
         .choices = {.tradition = Tradition::Orthodox},
         .feasts = {{"theophany", d(2024, 1, 6)},
                    {"cleanmon", d(2024, 3, 18)},
                    {"palm", d(2024, 4, 28)},
                    {"goodfri", d(2024, 5, 3)},
                    {"easter", d(2024, 5, 5)},
                    {"ascension", d(2024, 6, 13)},
                    {"pentecost", d(2024, 6, 23)},
                    {"christmas", d(2024, 12, 25)}}},
        {.name = "Old calendar 2101: the Julian 29 February 2100 moves the fixed feasts a day",
         .year = 2101,
         .choices = {.tradition = Tradition::OrthodoxOld},
         .feasts = {{"christmas", d(2101, 1, 8)},
                    {"theophany", d(2101, 1, 20)},
                    {"cleanmon", d(2101, 3, 7)},
                    {"palm", d(2101, 4, 17)},
                    {"goodfri", d(2101, 4, 22)},
                    {"easter", d(2101, 4, 24)},
                    {"ascension", d(2101, 6, 2)},
                    {"pentecost", d(2101, 6, 12)}}},
        {.name = "Old calendar 1800: eleven days apart until the Julian 29 February 1800",
         .year = 1800,
         .choices = {.tradition = Tradition::OrthodoxOld},
         .feasts = {{"christmas", d(1800, 1, 5)},
                    {"theophany", d(1800, 1, 17)},
                    {"cleanmon", d(1800, 3, 3)},
                    {"palm", d(1800, 4, 13)},
                    {"goodfri", d(1800, 4, 18)},
                    {"easter", d(1800, 4, 20)},
                    {"ascension", d(1800, 5, 29)},
                    {"pentecost", d(1800, 6, 8)}}},
        {.name = "Western with more feasts 2026",
         .year = 2026,
         .choices = {.moreFeasts = true},
         .feasts = {{"epiphany", d(2026, 1, 6)},
                    {"ash", d(2026, 2, 18)},
                    {"palm", d(2026, 3, 29)},
                    {"maundy", d(2026, 4, 2)},
                    {"goodfri", d(2026, 4, 3)},
                    {"easter", d(2026, 4, 5)},
                    {"ascension", d(2026, 5, 14)},
                    {"pentecost", d(2026, 5, 24)},
                    {"trinity", d(2026, 5, 31)},
                    {"allsaints", d(2026, 11, 1)},
                    {"advent", d(2026, 11, 29)},
                    {"christmas", d(2026, 12, 25)}}},
        {.name = "Old calendar with more feasts 2026: Advent Sunday four Sundays before 7 January 2027",
         .year = 2026,
         .choices = {.tradition = Tradition::OrthodoxOld, .moreFeasts = true},
         .feasts = {{"christmas", d(2026, 1, 7)},
                    {"theophany", d(2026, 1, 19)},
                    {"cleanmon", d(2026, 2, 23)},
                    {"palm", d(2026, 4, 5)},
                    {"maundy", d(2026, 4, 9)},
                    {"goodfri", d(2026, 4, 10)},
                    {"easter", d(2026, 4, 12)},
                    {"ascension", d(2026, 5, 21)},
                    {"pentecost", d(2026, 5, 31)},
                    {"allsaintssun", d(2026, 6, 7)},
                    {"advent", d(2026, 12, 13)}}},
    };
    for (const TraditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, QDate>> got;
        // Only key and date are compared; other Feast fields are not checked here.
        for (const Feast& f : feastsOfYear(c.year, c.choices))
            got.emplace_back(f.key, f.date);
        EXPECT_EQ(got, c.feasts);
    }
}

TEST(Traditions, RuleTextsFollowTheTradition)
{
    struct Case {
        Tradition tradition;
        const char* key;
        const char* ruleKey;
    };
    // The rule key switches to a festRule variant only where the tradition reckons the feast
    // differently. Feasts reckoned the usual way keep fest.<key>.rule, e.g. Easter under
    // WesternSunday and Clean Monday on the old calendar.
    const Case cases[] = {
        {Tradition::Western, "epiphany", "fest.epiphany.rule"},
        {Tradition::WesternSunday, "epiphany", "festRule.epiphanySunday"},
        {Tradition::WesternSunday, "ascension", "festRule.ascensionSunday"},
        {Tradition::WesternSunday, "easter", "fest.easter.rule"},
        {Tradition::Orthodox, "easter", "festRule.easterJulian"},
        {Tradition::Orthodox, "christmas", "fest.christmas.rule"},
        {Tradition::OrthodoxOld, "christmas", "festRule.christmasJulian"},
        {Tradition::OrthodoxOld, "theophany", "festRule.theophanyJulian"},
        {Tradition::OrthodoxOld, "cleanmon", "fest.cleanmon.rule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + enumName(c.tradition).toStdString());
        const QList<Feast> feasts = feastsOfYear(2026, {.tradition = c.tradition});
        const auto it = std::ranges::find_if(feasts, [&](const Feast& f) { return f.key == c.key; });
        // ASSERT rather than EXPECT, because the next line dereferences the iterator.
        ASSERT_NE(it, feasts.end());
        EXPECT_EQ(feastRuleKey(*it), c.ruleKey);
    }
}

TEST(Traditions, NoTwoFeastsShareADayAndEachComesOnceAYear)
{
    for (Tradition tradition : kAllTraditions) {
        const std::string name = enumName(tradition).toStdString();
        // With moreFeasts on, the 2026 key set is the reference each later year must match: 12
        // keys for the Western traditions and 11 for the Orthodox ones.
        const CalendarChoices choices{.tradition = tradition, .moreFeasts = true};
        std::set<QString> keys;
        for (const Feast& f : feastsOfYear(2026, choices))
            keys.insert(f.key);
        ASSERT_EQ(keys.size(), isOrthodox(tradition) ? 11u : 12u) << name;
        // Running total of old-calendar Advent Sundays over all years so far, compared with the
        // number of years swept.
        int adventSundays = 0;
        for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
            const QList<Feast> feasts = feastsOfYear(year, choices);
            std::map<QString, int> count;
            for (qsizetype i = 0; i < feasts.size(); ++i) {
                // Each feast must fall inside the year asked for, including old-calendar Christmas
                // in January.
                ASSERT_EQ(feasts[i].date.year(), year);
                ++count[feasts[i].key];
                if (i > 0) {
                    // Strictly increasing dates prove both the order and that no two feasts share
                    // a day.
                    ASSERT_LT(feasts[i - 1].date, feasts[i].date)
                        << name << ' ' << year << ' ' << feasts[i].key.toStdString();
                }
            }
            for (const QString& key : keys) {
                // Once the old calendar has drifted a month behind (from about 4000), its Advent Sunday can
                // fall on either side of New Year: one year then holds two and the next none, but none is
                // lost or doubled.
                if (tradition == Tradition::OrthodoxOld && key == u"advent") {
                    adventSundays += count[key];
                    // The total may lead or lag the year count by at most one, so a year with two
                    // Advent Sundays is balanced by one with none.
                    ASSERT_LE(std::abs(adventSundays - (year - kFirstCalendarYear + 1)), 1) << year;
                    if (year < 3900) {
                        ASSERT_EQ(count[key], 1) << year;
                    }
                } else {
                    ASSERT_EQ(count[key], 1) << name << ' ' << year << ' ' << key.toStdString();
                }
            }
        }
    }
}

TEST(Traditions, SundaysStayOnSundays)
{
    // Over the old calendar's whole drift the weekday rules hold: the Julian and Gregorian calendars share
    // their weekdays, so a Sunday computed on one is a Sunday on the other.
    const std::map<QString, int> weekday = {
        {"easter", Qt::Sunday},  {"palm", Qt::Sunday},         {"advent", Qt::Sunday},
        {"trinity", Qt::Sunday}, {"allsaintssun", Qt::Sunday}, {"cleanmon", Qt::Monday},
        {"ash", Qt::Wednesday},  {"maundy", Qt::Thursday},     {"goodfri", Qt::Friday}};
    for (Tradition tradition : kAllTraditions)
        for (int year = kFirstCalendarYear; year <= kLastCalendarYear; year += 7) {
            for (const Feast& f : feastsOfYear(year, {.tradition = tradition, .moreFeasts = true})) {
                // Feasts without a weekday rule, such as Christmas, are skipped.
                if (const auto it = weekday.find(f.key); it != weekday.end()) {
                    ASSERT_EQ(f.date.dayOfWeek(), it->second) << f.key.toStdString() << ' ' << year;
                }
            }
            // Default choices; the Western traditions name the feast epiphany and the Orthodox
            // ones theophany.
            const QList<Feast> feasts = feastsOfYear(year, {.tradition = tradition});
            const auto epiphany = std::ranges::find_if(
                feasts, [](const Feast& f) { return f.key == u"epiphany" || f.key == u"theophany"; });
            ASSERT_NE(epiphany, feasts.end());
            // Only the Sunday-transfer tradition moves Epiphany, and always to the Sunday from 2
            // to 8 January.
            if (tradition == Tradition::WesternSunday) {
                ASSERT_EQ(epiphany->date.dayOfWeek(), Qt::Sunday) << year;
                ASSERT_GE(epiphany->date, QDate(year, 1, 2));
                ASSERT_LE(epiphany->date, QDate(year, 1, 8));
            }
        }
}

TEST(Traditions, ChristmasInJanuaryKeepsMonthsAndNextFeastInOrder)
{
    const CalendarChoices old{.tradition = Tradition::OrthodoxOld};
    // On 26 December the next feast is the Christmas of the next year, in January.
    const Feast next = nextFeast(QDate(2025, 12, 26), old);
    EXPECT_EQ(next.key, "christmas");
    EXPECT_EQ(next.date, QDate(2026, 1, 7));
    // After 7 January the next old-calendar feast is Theophany, 19 January.
    EXPECT_EQ(nextFeast(QDate(2026, 1, 8), old).key, "theophany");
    // Without moreFeasts nothing follows Pentecost in an old-calendar year, so from 1 June the
    // next feast is the next year's Christmas.
    EXPECT_EQ(nextFeast(QDate(2026, 6, 1), old).date, QDate(2027, 1, 7));
    QStringList january;
    // feastsOfMonth takes a zero-based month: 0 is January and 11 is December.
    for (const Feast& f : feastsOfMonth(2026, 0, old))
        january << f.key;
    EXPECT_EQ(january, QStringList({"christmas", "theophany"}));
    EXPECT_TRUE(feastsOfMonth(2026, 11, old).isEmpty()) << "no Christmas in December on the old calendar";
    // At the end of the calendar the answer is still a feast of 9999.
    EXPECT_EQ(nextFeast(QDate(9999, 12, 31), old).date.year(), 9999);
}

TEST(Traditions, UnknownNamesReadAsWestern)
{
    // Names match exactly and by case, so "Orthodox" with a capital is unknown. Anything unknown,
    // the empty name included, reads as Western, and the default choices give that same Western
    // year.
    EXPECT_EQ(traditionOrWestern(u"orthodox-old"), Tradition::OrthodoxOld);
    EXPECT_EQ(traditionOrWestern(u"western-sunday"), Tradition::WesternSunday);
    EXPECT_EQ(traditionOrWestern(u"coptic"), Tradition::Western);
    EXPECT_EQ(traditionOrWestern(u"Orthodox"), Tradition::Western);
    EXPECT_EQ(traditionOrWestern(u""), Tradition::Western);
    EXPECT_EQ(feastsOfYear(2026, {.tradition = traditionOrWestern(u"coptic")}), feastsOfYear(2026));
}

TEST(Seasons, SouthernHemisphereTurnsHalfAYear)
{
    struct Case {
        int month;
        const char* north;
        const char* south;
        const char* southRange;
    };
    // The southern season is the northern one turned half a year, but its range key stays that of
    // the month's northern season: at month 0 a southern summer keeps seasonRange.winter. Month 12
    // answers like month 0.
    const Case cases[] = {
        {.month = 0, .north = "winter", .south = "summer", .southRange = "seasonRange.winter"},
        {.month = 3, .north = "spring", .south = "autumn", .southRange = "seasonRange.spring"},
        {.month = 6, .north = "summer", .south = "winter", .southRange = "seasonRange.summer"},
        {.month = 10, .north = "autumn", .south = "spring", .southRange = "seasonRange.autumn"},
        {.month = 12, .north = "winter", .south = "summer", .southRange = "seasonRange.winter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(seasonOfMonth(c.month, Hemisphere::North).key, c.north);
        const Season& south = seasonOfMonth(c.month, Hemisphere::South);
        EXPECT_EQ(south.key, c.south);
        EXPECT_EQ(seasonRangeKey(south), c.southRange);
        EXPECT_EQ(seasonRangeKey(seasonOfMonth(c.month, Hemisphere::North)), c.southRange);
    }
    // Glyphs follow the southern season itself, so winter at month 6 shows snow.
    EXPECT_EQ(seasonOfMonth(6, Hemisphere::South).glyph, "snow");
    EXPECT_EQ(seasonOfMonth(0, Hemisphere::South).glyph, "sun");
}

} // namespace
} // namespace hl
