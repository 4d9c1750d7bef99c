/*
 * Tests the fixed liturgical tables: easterDate, the eight feasts of a civil year with their order
 * and weekdays, month lookups, nextFeast for dates and for moments, the four seasons by month
 * index, and addDays. A separate Easter computation through the golden number and the epact
 * cross-checks easterDate over every year from kFirstCalendarYear to kLastCalendarYear. Years
 * outside that range are shown to be clamped before any feast is computed.
 */
#include "calendar/liturgical.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace hl {

// Found through argument lookup in hl and prints a feast as its key and ISO date.
void PrintTo(const Feast& f, std::ostream* os)
{
    *os << f.key.toStdString() << ' ' << f.date.toString(Qt::ISODate).toStdString();
}

namespace {

// Knuth, TAOCP vol. 1, §1.3.2 exercise 14: Easter through the golden number and the epact, a different route
// from the algorithm under test.
QDate easterByEpact(int year)
{
    // Position in the 19-year lunar cycle, from 1 to 19. For 2025: 2025 mod 19 is 11, so 12.
    const int golden = year % 19 + 1;
    // 2025 gives 21.
    const int century = year / 100 + 1;
    // For 2025: 3*21/4 - 12 = 15 - 12 = 3.
    const int droppedLeapYears = 3 * century / 4 - 12;
    // For 2025: (168+5)/25 - 5 = 6 - 5 = 1.
    const int moonCorrection = (8 * century + 5) / 25 - 5;
    // For 2025: 2531 - 3 - 10 = 2518.
    const int sundayKey = 5 * year / 4 - droppedLeapYears - 10; // March ((−sundayKey) mod 7) is a Sunday
    // For 2025: (132 + 20 + 1 - 3) mod 30 = 0.
    int epact = (11 * golden + 20 + moonCorrection - droppedLeapYears) % 30;
    // C++ % keeps the sign of the left operand, so a negative remainder is moved into 0 to 29.
    if (epact < 0) epact += 30;
    if ((epact == 25 && golden > 11) || epact == 24) ++epact;
    int n = 44 - epact; // the paschal full moon is March n
    // A full moon before 21 March is moved one lunar month later.
    if (n < 21) n += 30;
    // Advances to the Sunday strictly after the full moon. For 2025: 44 + 7 - (2562 mod 7) = 51 -
    // 0 = 51.
    n = n + 7 - (sundayKey + n) % 7;
    // Days past 31 spill into April, so 51 becomes 20 April 2025, as in the known-years table.
    return n > 31 ? QDate(year, 4, n - 31) : QDate(year, 3, n);
}

TEST(Easter, KnownYears)
{
    struct Case {
        int year;
        QDate easter;
    };
    // 2285 and 2038 fall on the first and last possible days, 22 March and 25 April. 1583 and 9999
    // are the ends of the range.
    const Case cases[] = {
        {.year = 2024, .easter = QDate(2024, 3, 31)}, {.year = 2025, .easter = QDate(2025, 4, 20)},
        {.year = 2026, .easter = QDate(2026, 4, 5)},  {.year = 2000, .easter = QDate(2000, 4, 23)},
        {.year = 2100, .easter = QDate(2100, 3, 28)}, {.year = 2038, .easter = QDate(2038, 4, 25)}, // latest
        {.year = 2285, .easter = QDate(2285, 3, 22)}, // earliest
        {.year = 1583, .easter = QDate(1583, 4, 10)}, {.year = 1818, .easter = QDate(1818, 3, 22)},
        {.year = 1886, .easter = QDate(1886, 4, 25)}, {.year = 1943, .easter = QDate(1943, 4, 25)},
        {.year = 2008, .easter = QDate(2008, 3, 23)}, {.year = 2019, .easter = QDate(2019, 4, 21)},
        {.year = 4099, .easter = QDate(4099, 4, 19)}, {.year = 9999, .easter = QDate(9999, 3, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(easterDate(c.year), c.easter);
    }
}

TEST(Easter, EveryYearAgreesWithTheEpactMethodAndIsASundayInItsWindow)
{
    // The epact route must agree in every supported year, and each Easter must be a Sunday inside
    // the 22 March to 25 April window.
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
        const QDate easter = easterDate(year);
        ASSERT_EQ(easter, easterByEpact(year)) << year;
        ASSERT_EQ(easter.dayOfWeek(), Qt::Sunday) << year;
        ASSERT_GE(easter, QDate(year, 3, 22)) << year;
        ASSERT_LE(easter, QDate(year, 4, 25)) << year;
    }
}

TEST(Easter, YearsOutsideTheCalendarAreClamped)
{
    struct Case {
        int year;
        int clamped;
    };
    // INT_MIN and INT_MAX show that the clamp accepts any int. easterDate and feastsOfYear then
    // answer exactly as for the clamped year.
    const Case cases[] = {
        {.year = 1582, .clamped = 1583},  {.year = 0, .clamped = 1583},
        {.year = -44, .clamped = 1583},   {.year = INT_MIN, .clamped = 1583},
        {.year = 10000, .clamped = 9999}, {.year = INT_MAX, .clamped = 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(clampCalendarYear(c.year), c.clamped);
        EXPECT_EQ(easterDate(c.year), easterDate(c.clamped));
        EXPECT_EQ(feastsOfYear(c.year), feastsOfYear(c.clamped));
    }
}

TEST(Feasts, TheEightFeastsOf2025)
{
    // Table order is calendar order. The movable feasts follow Easter on 20 April 2025: Ash
    // Wednesday 46 days earlier on 5 March, Ascension 39 days later on 29 May, Pentecost 49 later
    // on 8 June.
    const QList<Feast> expected = {
        {.key = "epiphany", .en = "Epiphany", .color = LiturgicalColor::Gold, .glyph = "star", .date = QDate(2025, 1, 6)},
        {.key = "ash", .en = "Ash Wednesday", .color = LiturgicalColor::Violet, .glyph = "cross", .date = QDate(2025, 3, 5)},
        {.key = "palm", .en = "Palm Sunday", .color = LiturgicalColor::Green, .glyph = "leaf", .date = QDate(2025, 4, 13)},
        {.key = "goodfri", .en = "Good Friday", .color = LiturgicalColor::Red, .glyph = "cross", .date = QDate(2025, 4, 18)},
        {.key = "easter", .en = "Easter", .color = LiturgicalColor::Gold, .glyph = "cross", .date = QDate(2025, 4, 20)},
        {.key = "ascension", .en = "Ascension", .color = LiturgicalColor::Gold, .glyph = "star", .date = QDate(2025, 5, 29)},
        {.key = "pentecost", .en = "Pentecost", .color = LiturgicalColor::Red, .glyph = "flame", .date = QDate(2025, 6, 8)},
        {.key = "christmas",
         .en = "Christmas",
         .color = LiturgicalColor::Gold,
         .glyph = "star",
         .date = QDate(2025, 12, 25)},
    };
    EXPECT_EQ(feastsOfYear(2025), expected);
}

TEST(Feasts, LeapYear2024)
{
    const QList<Feast> feasts = feastsOfYear(2024);
    ASSERT_EQ(feasts.size(), 8);
    EXPECT_EQ(feasts[1].key, "ash");
    // Easter on 31 March 2024 moves Ash Wednesday back across the leap day to 14 February.
    EXPECT_EQ(feasts[1].date, QDate(2024, 2, 14));
    EXPECT_EQ(feasts[6].key, "pentecost");
    EXPECT_EQ(feasts[6].date, QDate(2024, 5, 19));
}

TEST(Feasts, EveryYearKeepsTableOrderWeekdaysAndDistinctDays)
{
    const QStringList keys = {"epiphany", "ash",       "palm",      "goodfri",
                              "easter",   "ascension", "pentecost", "christmas"};
    for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
        const QList<Feast> feasts = feastsOfYear(year);
        ASSERT_EQ(feasts.size(), 8) << year;
        for (qsizetype i = 0; i < feasts.size(); ++i) {
            // Every year must give the same keys in the same positions, so callers can index
            // feasts by position.
            ASSERT_EQ(feasts[i].key, keys[i]) << year;
            ASSERT_EQ(feasts[i].date.year(), year) << year;
            if (i > 0) {
                // Dates rising strictly means no two feasts share a day.
                ASSERT_LT(feasts[i - 1].date, feasts[i].date) << year << " " << feasts[i].key.toStdString();
            }
        }
        ASSERT_EQ(feasts[1].date.dayOfWeek(), Qt::Wednesday) << year;
        ASSERT_EQ(feasts[2].date.dayOfWeek(), Qt::Sunday) << year;
        ASSERT_EQ(feasts[3].date.dayOfWeek(), Qt::Friday) << year;
        ASSERT_EQ(feasts[5].date.dayOfWeek(), Qt::Thursday) << year;
        ASSERT_EQ(feasts[6].date.dayOfWeek(), Qt::Sunday) << year;
    }
}

TEST(Feasts, OfMonth)
{
    struct Case {
        int year;
        int month;
        QStringList keys;
        QList<QDate> dates;
    };
    // Months are indices from 0, so month 3 is April and 0 is January. An early Easter (2008) and
    // a late one (2038) move Ascension and Pentecost into May and June respectively.
    const Case cases[] = {
        {.year = 2025,
         .month = 3,
         .keys = {"palm", "goodfri", "easter"},
         .dates = {QDate(2025, 4, 13), QDate(2025, 4, 18), QDate(2025, 4, 20)}},
        {.year = 2025, .month = 6, .keys = {}, .dates = {}},
        {.year = 2008,
         .month = 4,
         .keys = {"ascension", "pentecost"},
         .dates = {QDate(2008, 5, 1), QDate(2008, 5, 11)}},
        {.year = 2038,
         .month = 5,
         .keys = {"ascension", "pentecost"},
         .dates = {QDate(2038, 6, 3), QDate(2038, 6, 13)}},
        {.year = 2025, .month = 0, .keys = {"epiphany"}, .dates = {QDate(2025, 1, 6)}},
        {.year = 2025, .month = 11, .keys = {"christmas"}, .dates = {QDate(2025, 12, 25)}},
        {.year = 2025, .month = 12, .keys = {}, .dates = {}}, // not a month index
        {.year = 2025, .month = -1, .keys = {}, .dates = {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 month %2").arg(c.year).arg(c.month).toStdString());
        QStringList keys;
        QList<QDate> dates;
        for (const Feast& f : feastsOfMonth(c.year, c.month)) {
            keys << f.key;
            dates << f.date;
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(dates, c.dates);
    }
}

TEST(Feasts, NextFeastOfADate)
{
    struct Case {
        QDate date;
        const char* key;
        QDate feastDate;
    };
    // The answer is on or after the given day. After the year's Christmas it is the next year's
    // Epiphany, and dates outside the range are clamped first.
    const Case cases[] = {
        {.date = QDate(2025, 12, 26), .key = "epiphany", .feastDate = QDate(2026, 1, 6)},
        {.date = QDate(2025, 4, 19), .key = "easter", .feastDate = QDate(2025, 4, 20)},
        {.date = QDate(2025, 1, 1), .key = "epiphany", .feastDate = QDate(2025, 1, 6)},
        {.date = QDate(2025, 1, 6), .key = "epiphany", .feastDate = QDate(2025, 1, 6)}, // on the day itself
        {.date = QDate(2025, 6, 9), .key = "christmas", .feastDate = QDate(2025, 12, 25)},
        // At the edges of the calendar the clamp keeps the answer a real feast.
        {.date = QDate(9999, 12, 25), .key = "christmas", .feastDate = QDate(9999, 12, 25)},
        {.date = QDate(9999, 12, 26), .key = "christmas", .feastDate = QDate(9999, 12, 25)},
        {.date = QDate(1000, 5, 1), .key = "epiphany", .feastDate = QDate(1583, 1, 6)},
        {.date = QDate(), .key = "epiphany", .feastDate = QDate(1583, 1, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const Feast f = nextFeast(c.date);
        EXPECT_EQ(f.key, c.key);
        EXPECT_EQ(f.date, c.feastDate);
    }
}

TEST(Feasts, NextFeastOfAMomentUsesItsLocalDay)
{
    // Late on Christmas Day and in the first hour after midnight on summer-time and clock-change days
    // (northern and southern): the time of day never pushes the answer to another day.
    struct Case {
        QDateTime moment;
        const char* key;
        QDate feastDate;
    };
    const Case cases[] = {
        {.moment = QDateTime(QDate(2025, 12, 25), QTime(23, 59)),
         .key = "christmas",
         .feastDate = QDate(2025, 12, 25)},
        {.moment = QDateTime(QDate(2025, 12, 25), QTime(0, 0)),
         .key = "christmas",
         .feastDate = QDate(2025, 12, 25)},
        {.moment = QDateTime(QDate(2025, 4, 20), QTime(0, 30)),
         .key = "easter",
         .feastDate = QDate(2025, 4, 20)},
        {.moment = QDateTime(QDate(2025, 6, 8), QTime(0, 30)),
         .key = "pentecost",
         .feastDate = QDate(2025, 6, 8)},
        {.moment = QDateTime(QDate(2025, 1, 6), QTime(0, 30)),
         .key = "epiphany",
         .feastDate = QDate(2025, 1, 6)},
        {.moment = QDateTime(QDate(2025, 3, 30), QTime(0, 30)),
         .key = "palm",
         .feastDate = QDate(2025, 4, 13)},
        {.moment = QDateTime(QDate(2025, 4, 6), QTime(23, 30)),
         .key = "palm",
         .feastDate = QDate(2025, 4, 13)},
        // The same instant written in UTC still counts by the local day.
        {.moment = QDateTime(QDate(2025, 12, 25), QTime(23, 30)).toUTC(),
         .key = "christmas",
         .feastDate = QDate(2025, 12, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODateWithMs).toStdString());
        const Feast f = nextFeast(c.moment);
        EXPECT_EQ(f.key, c.key);
        EXPECT_EQ(f.date, c.feastDate);
    }
}

// Counting in a multiset makes both a missing month index and a repeated one fail.
TEST(Seasons, TableCoversEachMonthOnce)
{
    const QStringList keys = {"winter", "spring", "summer", "autumn"};
    std::multiset<int> months;
    ASSERT_EQ(seasons().size(), 4u);
    for (size_t i = 0; i < seasons().size(); ++i) {
        EXPECT_EQ(seasons()[i].key, keys[qsizetype(i)]);
        months.insert(seasons()[i].months.begin(), seasons()[i].months.end());
    }
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(months.count(m), 1u) << m;
}

TEST(Seasons, OfMonth)
{
    struct Case {
        int month;
        const char* key;
    };
    // Any index outside 0 to 11, including 12, -1 and INT_MIN, reads as winter.
    const Case cases[] = {
        {.month = 11, .key = "winter"}, {.month = 0, .key = "winter"},  {.month = 1, .key = "winter"},
        {.month = 2, .key = "spring"},  {.month = 4, .key = "spring"},  {.month = 5, .key = "summer"},
        {.month = 7, .key = "summer"},  {.month = 8, .key = "autumn"},  {.month = 10, .key = "autumn"},
        {.month = 12, .key = "winter"}, {.month = -1, .key = "winter"}, {.month = INT_MIN, .key = "winter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_EQ(seasonOfMonth(c.month).key, c.key);
    }
    EXPECT_EQ(seasonOfMonth(6).en, "Summer");
    EXPECT_EQ(seasonOfMonth(6).glyph, "sun");
}

TEST(Dates, AddDaysRollsOverMonthsAndLeapYears)
{
    struct Case {
        QDate date;
        int n;
        QDate result;
    };
    // The case of minus 46 reproduces Ash Wednesday 2025 from Easter, the same step the feast
    // table uses.
    const Case cases[] = {
        {.date = QDate(2024, 3, 1), .n = -1, .result = QDate(2024, 2, 29)},
        {.date = QDate(2025, 3, 1), .n = -1, .result = QDate(2025, 2, 28)},
        {.date = QDate(1900, 2, 28), .n = 1, .result = QDate(1900, 3, 1)},  // century, not a leap year
        {.date = QDate(2000, 2, 28), .n = 1, .result = QDate(2000, 2, 29)}, // 400th year, a leap year
        {.date = QDate(2023, 12, 31), .n = 1, .result = QDate(2024, 1, 1)},
        {.date = QDate(2024, 1, 1), .n = 366, .result = QDate(2025, 1, 1)},
        {.date = QDate(2025, 4, 20), .n = -46, .result = QDate(2025, 3, 5)},
        {.date = QDate(2025, 4, 20), .n = 0, .result = QDate(2025, 4, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " + " + std::to_string(c.n));
        EXPECT_EQ(addDays(c.date, c.n), c.result);
    }
    // An invalid date stays invalid instead of becoming a day.
    EXPECT_FALSE(addDays(QDate(), 1).isValid());
}

} // namespace
} // namespace hl
