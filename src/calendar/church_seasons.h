#pragma once

#include "calendar/liturgical.h"

#include <QDate>
#include <QList>
#include <QString>

namespace hl {

/// One season of the church year with its days.
struct ChurchSeason {
    /// "advent", "christmas", "epiphany", "lent", "easter", "pentecost", the same in every tradition (the
    /// Orthodox Nativity Fast is the "advent" season, Great Lent the "lent" one).
    QString key;
    QString en;      ///< the English name, shown beside the localised one
    QString nameKey; ///< catalogue key of the name ("churchSeason.nativityFast.name")
    QString descKey; ///< catalogue key of a one-line description
    QString label;   ///< three capitals drawn on the season ring in every language ("ADV")
    LiturgicalColor color = LiturgicalColor::Green;
    QDate first; ///< its first day
    QDate last;  ///< its last day, included

    bool operator==(const ChurchSeason&) const = default;
};

/// The six seasons of the church year `churchYear` (clamped to 1583..9999), the one that begins in Advent
/// of `churchYear` − 1, in the order advent, christmas, epiphany, lent, easter, pentecost. Each begins the
/// day after the one before it ends, and the last ends on the eve of the next church year's Advent:
/// - advent: the First Sunday of Advent (Orthodox: 15 November of the tradition's calendar) to 24 December;
/// - christmas: Christmas to the eve of the tradition's Epiphany: 5 January of its calendar, or the Saturday
///   before where Epiphany moves to a Sunday;
/// - epiphany: Epiphany (Theophany) to the eve of Ash Wednesday (Orthodox: of Clean Monday);
/// - lent: Ash Wednesday (Clean Monday) to Holy Saturday;
/// - easter: Easter Day to Pentecost;
/// - pentecost: the day after Pentecost to the eve of Advent.
QList<ChurchSeason> churchSeasons(int churchYear, Tradition tradition);

/// The church seasons that touch the days of `year` (clamped to 1583..9999), each cut to the days of that
/// year, in date order. Together they hold every day of the year exactly once; a season may appear at both
/// ends (Christmas in early January and from 25 December).
QList<ChurchSeason> churchSeasonsInYear(int year, Tradition tradition);

/// The church season holding `date`, with its whole span; for a date outside 1583..9999 the nearest year's
/// season at that end.
ChurchSeason churchSeasonOf(QDate date, Tradition tradition);

} // namespace hl
