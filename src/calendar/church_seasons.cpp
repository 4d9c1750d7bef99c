#include "calendar/church_seasons.h"

#include <algorithm>
#include <array>

namespace hl {

namespace {

// A season begins on a feast of its tradition (moved by `offset` days) or on a fixed day of the tradition's
// calendar; `cycle` says whether it is reckoned from the year before the church year's Easter (Advent and
// Christmas) or from the year of it.
struct SeasonRow {
    const char* key;
    const char* en;
    const char* textKey; // under "churchSeason" in the catalogue
    const char* label;
    LiturgicalColor color;
    const char16_t* startFeast; // null: the fixed day below
    int fixedMonth;
    int fixedDay;
    int offset;
    int cycle;
};

using SeasonRows = std::array<SeasonRow, 6>;

constexpr SeasonRows kWesternSeasons = {{
    {"advent", "Advent", "advent", "ADV", LiturgicalColor::Violet, u"advent", 0, 0, 0, -1},
    {"christmas", "Christmastide", "christmas", "CHR", LiturgicalColor::Gold, u"christmas", 0, 0, 0, -1},
    {"epiphany", "Time after Epiphany", "epiphany", "EPI", LiturgicalColor::Green, u"epiphany", 0, 0, 0, 0},
    {"lent", "Lent", "lent", "LEN", LiturgicalColor::Violet, u"ash", 0, 0, 0, 0},
    {"easter", "Eastertide", "easter", "EAS", LiturgicalColor::Gold, u"easter", 0, 0, 0, 0},
    {"pentecost", "Time after Pentecost", "pentecost", "PEN", LiturgicalColor::Green, u"pentecost", 0, 0, 1,
     0},
}};

constexpr SeasonRows kOrthodoxSeasons = {{
    {"advent", "Nativity Fast", "nativityFast", "NAT", LiturgicalColor::Violet, nullptr, 11, 15, 0, -1},
    {"christmas", "Christmastide", "christmas", "CHR", LiturgicalColor::Gold, u"christmas", 0, 0, 0, -1},
    {"epiphany", "Time after Epiphany", "epiphany", "EPI", LiturgicalColor::Green, u"theophany", 0, 0, 0, 0},
    {"lent", "Great Lent", "greatLent", "LEN", LiturgicalColor::Violet, u"cleanmon", 0, 0, 0, 0},
    {"easter", "Eastertide", "easter", "EAS", LiturgicalColor::Gold, u"easter", 0, 0, 0, 0},
    {"pentecost", "Time after Pentecost", "pentecost", "PEN", LiturgicalColor::Green, u"pentecost", 0, 0, 1,
     0},
}};

const SeasonRows& rowsOf(Tradition t)
{
    return isOrthodox(t) ? kOrthodoxSeasons : kWesternSeasons;
}

QDate startOf(const SeasonRow& row, int churchYear, Tradition t)
{
    const int cycle = churchYear + row.cycle;
    const QDate day = row.startFeast ? feastDateInCycle(row.startFeast, cycle, t)
                                     : fixedFeastDate(cycle, row.fixedMonth, row.fixedDay, t);
    return day.addDays(row.offset);
}

ChurchSeason seasonOf(const SeasonRow& row)
{
    const QString text = QLatin1String("churchSeason.") + QLatin1String(row.textKey);
    return {.key = QString::fromLatin1(row.key),
            .en = QString::fromLatin1(row.en),
            .nameKey = text + QLatin1String(".name"),
            .descKey = text + QLatin1String(".desc"),
            .label = QString::fromLatin1(row.label),
            .color = row.color,
            .first = {},
            .last = {}};
}

// The records without dates, made once: the dial asks for a year's seasons at every redraw, and copying a
// made record only shares its texts.
const std::array<ChurchSeason, 6>& undatedOf(Tradition t)
{
    const auto make = [](const SeasonRows& rows) {
        std::array<ChurchSeason, 6> made;
        for (size_t i = 0; i < rows.size(); ++i)
            made[i] = seasonOf(rows[i]);
        return made;
    };
    static const std::array<ChurchSeason, 6> kWestern = make(kWesternSeasons);
    static const std::array<ChurchSeason, 6> kOrthodox = make(kOrthodoxSeasons);
    return isOrthodox(t) ? kOrthodox : kWestern;
}

// Not clamped: a year's first days can belong to the church year before it and its last days to the one
// after, so 1582 and 10000 are reckoned too.
QList<ChurchSeason> spansOf(int churchYear, Tradition t)
{
    const SeasonRows& rows = rowsOf(t);
    QList<ChurchSeason> spans(undatedOf(t).begin(), undatedOf(t).end());
    QDate next = startOf(rows.front(), churchYear + 1, t);
    for (size_t i = rows.size(); i-- > 0;) {
        spans[qsizetype(i)].first = startOf(rows[i], churchYear, t);
        spans[qsizetype(i)].last = next.addDays(-1);
        next = spans[qsizetype(i)].first;
    }
    return spans;
}

// The church years whose seasons can touch the days of `year`.
QList<ChurchSeason> spansAround(int year, Tradition t)
{
    return spansOf(year - 1, t) + spansOf(year, t) + spansOf(year + 1, t);
}

} // namespace

QList<ChurchSeason> churchSeasons(int churchYear, Tradition tradition)
{
    return spansOf(clampCalendarYear(churchYear), tradition);
}

QList<ChurchSeason> churchSeasonsInYear(int year, Tradition tradition)
{
    const int y = clampCalendarYear(year);
    const QDate jan1(y, 1, 1);
    const QDate dec31(y, 12, 31);
    QList<ChurchSeason> pieces;
    for (ChurchSeason s : spansAround(y, tradition)) {
        s.first = std::max(s.first, jan1);
        s.last = std::min(s.last, dec31);
        if (s.first <= s.last) pieces.append(std::move(s));
    }
    return pieces;
}

ChurchSeason churchSeasonOf(QDate date, Tradition tradition)
{
    const int y = clampCalendarYear(date.year());
    const QList<ChurchSeason> spans = spansAround(y, tradition);
    const QDate day = std::clamp(date.isValid() ? date : QDate(y, 1, 1), QDate(y, 1, 1), QDate(y, 12, 31));
    for (const ChurchSeason& s : spans)
        if (s.first <= day && day <= s.last) return s;
    return spans.front();
}

} // namespace hl
