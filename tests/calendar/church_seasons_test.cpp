/*
 * Tests the church-year seasons for the four traditions. churchSeasons lists the six seasons of
 * one church year, which begins in the previous civil year. churchSeasonsInYear cuts them to a
 * single civil year, and churchSeasonOf finds the season that holds a date. A fixed table for 2026
 * pins exact dates, and loops over every supported year check the boundary rules: no gaps, fixed
 * Advent and Epiphany starts, Lent counted back from easterDate, and each year ending on the eve
 * of the next year's first season.
 */
#include "calendar/church_seasons.h"
#include "support/qt_printers.h"

#include <QCalendar>

#include <gtest/gtest.h>

namespace hl {

// Found through argument lookup in hl and prints, for example, advent 2025-11-30..2025-12-24.
void PrintTo(const ChurchSeason& s, std::ostream* os)
{
    *os << s.key.toStdString() << ' ' << s.first.toString(Qt::ISODate).toStdString() << ".."
        << s.last.toString(Qt::ISODate).toStdString();
}

namespace {

constexpr Tradition kAllTraditions[] = {Tradition::Western, Tradition::WesternSunday, Tradition::Orthodox,
                                        Tradition::OrthodoxOld};

// The fixed days of a tradition, read through Qt's own Julian calendar for the old one.
QDate fixedDay(Tradition t, int year, int month, int day)
{
    // Building the date from Julian fields yields the same day as a QDate, so Julian 25 December
    // 2025 compares equal to 7 January 2026.
    return t == Tradition::OrthodoxOld ? QDate(year, month, day, QCalendar(QCalendar::System::Julian))
                                       : QDate(year, month, day);
}

TEST(ChurchSeasons, TheChurchYear2026)
{
    struct Case {
        Tradition tradition;
        std::vector<std::pair<QString, std::pair<QDate, QDate>>> spans;
    };
    // Pairs compare whole, so a mismatch shows the key and both dates together.
    const auto span = [](const char* key, QDate first, QDate last) {
        return std::pair<QString, std::pair<QDate, QDate>>(key, {first, last});
    };
    // WesternSunday ends Christmas on 3 January because its Epiphany moves to Sunday 4 January.
    // Orthodox Advent starts 15 November, and the old calendar's starts 13 days later on 28
    // November.
    const Case cases[] = {
        {Tradition::Western,
         {span("advent", QDate(2025, 11, 30), QDate(2025, 12, 24)),
          span("christmas", QDate(2025, 12, 25), QDate(2026, 1, 5)),
          span("epiphany", QDate(2026, 1, 6), QDate(2026, 2, 17)),
          span("lent", QDate(2026, 2, 18), QDate(2026, 4, 4)),
          span("easter", QDate(2026, 4, 5), QDate(2026, 5, 24)),
          span("pentecost", QDate(2026, 5, 25), QDate(2026, 11, 28))}},
        {Tradition::WesternSunday,
         {span("advent", QDate(2025, 11, 30), QDate(2025, 12, 24)),
          span("christmas", QDate(2025, 12, 25), QDate(2026, 1, 3)),
          span("epiphany", QDate(2026, 1, 4), QDate(2026, 2, 17)),
          span("lent", QDate(2026, 2, 18), QDate(2026, 4, 4)),
          span("easter", QDate(2026, 4, 5), QDate(2026, 5, 24)),
          span("pentecost", QDate(2026, 5, 25), QDate(2026, 11, 28))}},
        {Tradition::Orthodox,
         {span("advent", QDate(2025, 11, 15), QDate(2025, 12, 24)),
          span("christmas", QDate(2025, 12, 25), QDate(2026, 1, 5)),
          span("epiphany", QDate(2026, 1, 6), QDate(2026, 2, 22)),
          span("lent", QDate(2026, 2, 23), QDate(2026, 4, 11)),
          span("easter", QDate(2026, 4, 12), QDate(2026, 5, 31)),
          span("pentecost", QDate(2026, 6, 1), QDate(2026, 11, 14))}},
        {Tradition::OrthodoxOld,
         {span("advent", QDate(2025, 11, 28), QDate(2026, 1, 6)),
          span("christmas", QDate(2026, 1, 7), QDate(2026, 1, 18)),
          span("epiphany", QDate(2026, 1, 19), QDate(2026, 2, 22)),
          span("lent", QDate(2026, 2, 23), QDate(2026, 4, 11)),
          span("easter", QDate(2026, 4, 12), QDate(2026, 5, 31)),
          span("pentecost", QDate(2026, 6, 1), QDate(2026, 11, 27))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.tradition).toStdString());
        std::vector<std::pair<QString, std::pair<QDate, QDate>>> got;
        for (const ChurchSeason& s : churchSeasons(2026, c.tradition))
            got.push_back(span(qPrintable(s.key), s.first, s.last));
        EXPECT_EQ(got, c.spans);
    }
    const QList<ChurchSeason> orthodox = churchSeasons(2026, Tradition::OrthodoxOld);
    // The old tradition has its own name key for Advent and its own English name for Lent, while
    // the Western list keeps the plain key.
    EXPECT_EQ(orthodox[0].nameKey, "churchSeason.nativityFast.name");
    EXPECT_EQ(orthodox[3].en, "Great Lent");
    EXPECT_EQ(churchSeasons(2026, Tradition::Western)[3].nameKey, "churchSeason.lent.name");
}

TEST(ChurchSeasons, BoundariesFollowTheRulesInEveryYear)
{
    const QStringList keys = {"advent", "christmas", "epiphany", "lent", "easter", "pentecost"};
    // Colours are expected by position, matching the six keys above.
    const LiturgicalColor colors[] = {LiturgicalColor::Violet, LiturgicalColor::Gold, LiturgicalColor::Green,
                                      LiturgicalColor::Violet, LiturgicalColor::Gold, LiturgicalColor::Green};
    for (Tradition t : kAllTraditions) {
        const std::string name = enumName(t).toStdString();
        // Each church year is checked against the following one. `next` is carried forward with
        // std::exchange, so every year is computed only once, and the loop stops one year short of
        // kLastCalendarYear.
        QList<ChurchSeason> next = churchSeasons(kFirstCalendarYear, t);
        for (int year = kFirstCalendarYear; year < kLastCalendarYear; ++year) {
            const QList<ChurchSeason> s = std::exchange(next, churchSeasons(year + 1, t));
            ASSERT_EQ(s.size(), 6) << name << ' ' << year;
            for (qsizetype i = 0; i < 6; ++i) {
                ASSERT_EQ(s[i].key, keys[i]);
                ASSERT_EQ(s[i].color, colors[i]);
                ASSERT_LE(s[i].first, s[i].last) << name << ' ' << year << ' ' << keys[i].toStdString();
                if (i > 0) {
                    ASSERT_EQ(s[i - 1].last.addDays(1), s[i].first) << name << ' ' << year;
                }
            }
            // The Christmas of church year Y falls in civil year Y minus 1, which is why Advent
            // and Christmas are taken from year - 1.
            const QDate christmas = fixedDay(t, year - 1, 12, 25);
            const QDate easter = easterDate(year, t);
            if (isOrthodox(t)) {
                ASSERT_EQ(s[0].first, fixedDay(t, year - 1, 11, 15)) << name << ' ' << year;
            } else {
                ASSERT_EQ(s[0].first.dayOfWeek(), Qt::Sunday) << year;
                // Western Advent begins on the Sunday 22 to 28 days before Christmas. For 2026, 30
                // November 2025 is 25 days before.
                ASSERT_GE(s[0].first.daysTo(christmas), 22) << year;
                ASSERT_LE(s[0].first.daysTo(christmas), 28) << year;
            }
            ASSERT_EQ(s[1].first, christmas) << name << ' ' << year;
            if (t == Tradition::WesternSunday) {
                ASSERT_EQ(s[2].first.dayOfWeek(), Qt::Sunday) << year;
                // A Sunday Epiphany falls on the first Sunday from 2 to 8 January.
                ASSERT_GE(s[2].first, QDate(year, 1, 2)) << year;
                ASSERT_LE(s[2].first, QDate(year, 1, 8)) << year;
            } else {
                ASSERT_EQ(s[2].first, fixedDay(t, year, 1, 6)) << name << ' ' << year;
            }
            // Worked: 5 April 2026 minus 46 is Wednesday 18 February, and the Orthodox 12 April
            // minus 48 is Monday 23 February, as in the table.
            ASSERT_EQ(s[3].first, easter.addDays(isOrthodox(t) ? -48 : -46)) << name << ' ' << year;
            ASSERT_EQ(s[3].first.dayOfWeek(), isOrthodox(t) ? Qt::Monday : Qt::Wednesday);
            ASSERT_EQ(s[4].first, easter) << name << ' ' << year;
            // Eastertide ends 49 days after Easter, so 5 April runs to 24 May.
            ASSERT_EQ(s[4].last, easter.addDays(49)) << name << ' ' << year;
            // The year's last season runs to the eve of the next church year's first.
            ASSERT_EQ(s[5].last.addDays(1), next[0].first) << name << ' ' << year;
        }
    }
}

TEST(ChurchSeasons, TheSeasonsOfACalendarYearHoldEachDayOnce)
{
    for (Tradition t : kAllTraditions) {
        const std::string name = enumName(t).toStdString();
        for (int year = kFirstCalendarYear; year <= kLastCalendarYear; ++year) {
            // Pieces are clipped to 1 January through 31 December, and neighbouring pieces never
            // share a key. A season running across New Year can therefore appear at both ends of
            // the year, but never twice in a row.
            const QList<ChurchSeason> pieces = churchSeasonsInYear(year, t);
            ASSERT_FALSE(pieces.isEmpty());
            ASSERT_EQ(pieces.front().first, QDate(year, 1, 1)) << name << ' ' << year;
            ASSERT_EQ(pieces.back().last, QDate(year, 12, 31)) << name << ' ' << year;
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                ASSERT_EQ(pieces[i - 1].last.addDays(1), pieces[i].first) << name << ' ' << year;
                ASSERT_NE(pieces[i - 1].key, pieces[i].key) << name << ' ' << year;
            }
        }
    }
}

TEST(ChurchSeasons, SeasonOfADay)
{
    struct Case {
        QDate date;
        Tradition tradition;
        const char* key;
        QDate first;
    };
    // 1 January 2026 is still Advent in the old tradition, because its Christmas starts on 7
    // January.
    const Case cases[] = {
        {QDate(2026, 1, 1), Tradition::Western, "christmas", QDate(2025, 12, 25)},
        {QDate(2026, 1, 1), Tradition::OrthodoxOld, "advent", QDate(2025, 11, 28)},
        {QDate(2026, 2, 18), Tradition::Western, "lent", QDate(2026, 2, 18)},
        {QDate(2026, 2, 18), Tradition::Orthodox, "epiphany", QDate(2026, 1, 6)},
        {QDate(2026, 5, 24), Tradition::Western, "easter", QDate(2026, 4, 5)},
        {QDate(2026, 5, 25), Tradition::Western, "pentecost", QDate(2026, 5, 25)},
        {QDate(2026, 11, 29), Tradition::Western, "advent", QDate(2026, 11, 29)},
        {QDate(2026, 12, 31), Tradition::Western, "christmas", QDate(2026, 12, 25)},
        {QDate(2026, 12, 31), Tradition::OrthodoxOld, "advent", QDate(2026, 11, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + ' ' + enumName(c.tradition).toStdString());
        const ChurchSeason s = churchSeasonOf(c.date, c.tradition);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.first, c.first);
    }
    EXPECT_EQ(churchSeasonOf(QDate(), Tradition::Western).key, "christmas")
        << "an invalid date reads as 1583";
    EXPECT_EQ(churchSeasonOf(QDate(12000, 6, 1), Tradition::Western).key, "christmas")
        << "beyond 9999: the end of 9999";
}

} // namespace
} // namespace hl
