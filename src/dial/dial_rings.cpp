// The bezel and the four calendar rings of the dial, with the progress pointer.

#include "dial/dial_parts.h"

#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "util/number_format.h"

#include <algorithm>
#include <cmath>

namespace hl::dialparts {

namespace {


// A hairline circle at the band's outer radius, marking the ring's outer edge.
Node ringOutline(const Context& c, const Band& band)
{
    return Node::path(circlePath(band.out)).noFill().stroke(c.tc.hair, 1).withRole(DialRole::RingOutline);
}

Node radialLine(double inner, double outer, double angle, const QString& color, double width)
{
    const QPointF a = polarPoint(inner, angle);
    const QPointF b = polarPoint(outer, angle);
    return Node::line(a.x(), a.y(), b.x(), b.y()).stroke(color, width);
}

// Where a day begins on the rings as the month ring draws them: each month owns the 30 degrees around its
// label, January's centred at twelve o'clock, and its days share them evenly.
double dayStartAngle(QDate day)
{
    // Example: 1 March, in a 31-day month, gives 2 × 30 − 15 = 45. 16 March gives 45 + 15 × 30 /
    // 31 ≈ 59.5. 1 January gives −15, just before twelve o'clock.
    return (day.month() - 1) * 30.0 - 15 + (day.day() - 1) * 30.0 / day.daysInMonth();
}

double dayEndAngle(QDate day)
{
    // One day's share is added, so a month's last day ends where the next month's first day
    // begins. Example: 31 January ends at −15 + 30 = 15, the start of 1 February.
    return dayStartAngle(day) + 30.0 / day.daysInMonth();
}

// Each season gets its own pick, shared by its 90-degree sector and its label. Its fill is the
// theme colour named by the season key, or `inkFaint` if the theme has none. The season of the
// viewed month is filled at 0.42 opacity and the others at 0.16. The fixed dividers at 45, 135,
// 225 and 315 meet the sector edges only when each middle-month index is a multiple of three.
void addNatureSeasonRing(const Context& c, Node& root, const Band& band)
{
    const Hemisphere hemisphere = c.in.calendar.hemisphere;
    const std::span<const Season> all = seasons(hemisphere);
    const QString current = seasonOfMonth(c.in.viewDate.date().month() - 1, hemisphere).key;
    // Each season spans its three months as the month ring draws them, around its middle month's label.
    const auto middleAngle = [](const Season& season) { return season.months[1] * 30.0; };
    std::vector<int> picks;
    for (const Season& season : all) {
        const int pick = c.dial.addPick({PickKind::Season, season.key, {}});
        picks.push_back(pick);
        // The + 360 and `fmod` keep the start in the range 0 to 360. Example: a middle month of 0
        // gives 315, so the sector runs from 315 to 405 and straddles twelve o'clock.
        const double start = std::fmod(middleAngle(season) - 45 + 360, 360);
        const bool isCurrent = season.key == current;
        root.add(Node::path(sectorPath(band.out, band.in, start, start + 90))
                     .fill(c.tc.field(season.key).value_or(c.tc.inkFaint))
                     .stroke(kNoPaint)
                     .withOpacity(isCurrent ? 0.42 : 0.16)
                     .tagged(pick));
    }
    root.add(ringOutline(c, band));
    for (double a : {45.0, 135.0, 225.0, 315.0})
        root.add(radialLine(band.in, band.out, a, c.tc.hair, 1));
    for (size_t i = 0; i < all.size(); ++i) {
        const Season& season = all[i];
        const bool isCurrent = season.key == current;
        const QPointF p = polarPoint(band.out - 6, middleAngle(season));
        // The ring speaks English in every language: the first three letters of the season's name.
        root.add(label(p.x(), p.y(), season.en.left(3).toUpper(), 10, isCurrent ? c.tc.gold : c.tc.inkDim,
                       isCurrent ? 700 : 400)
                     .tagged(picks[i]));
    }
}

// The seasons of the church year by their real days in the shown year. A season that runs over New Year
// (Christmas, or the old calendar's Nativity Fast) meets itself at twelve o'clock and is drawn as one arc.
void addChurchSeasonRing(const Context& c, Node& root, const Band& band)
{
    const QDate shown = c.in.viewDate.date();
    // `current` is copied out before the loop below moves each season into its arc. After that
    // move the pieces are no longer read.
    QList<ChurchSeason> pieces = churchSeasonsInYear(shown.year(), c.in.calendar.tradition);
    // The pieces hold every day of the shown year once.
    QString current;
    for (const ChurchSeason& s : pieces)
        if (s.first <= shown && shown <= s.last) current = s.key;
    struct Arc {
        ChurchSeason season;
        double start, end;
    };
    std::vector<Arc> arcs;
    for (ChurchSeason& s : pieces) {
        const double start = dayStartAngle(s.first);
        const double end = dayEndAngle(s.last);
        arcs.push_back({std::move(s), start, end});
    }
    // Example: a Christmas piece of 1 to 5 January and another of 25 to 31 December. The last arc
    // keeps its start, dayStartAngle(25 Dec) ≈ 338.2, and ends at dayEndAngle(5 Jan) + 360 ≈
    // 349.8. That is one arc of about 12 days, with its label at the midpoint of about 344.
    if (arcs.size() > 1 && arcs.front().season.key == arcs.back().season.key) {
        arcs.back().end = arcs.front().end + 360;
        arcs.erase(arcs.begin());
    }
    std::vector<int> picks;
    for (const Arc& arc : arcs) {
        const int pick = c.dial.addPick({PickKind::Season, arc.season.key, {}});
        picks.push_back(pick);
        root.add(Node::path(sectorPath(band.out, band.in, arc.start, arc.end))
                     .fill(c.tc.feastColor(arc.season.color))
                     .stroke(kNoPaint)
                     .withOpacity(arc.season.key == current ? 0.42 : 0.16)
                     .tagged(pick));
    }
    root.add(ringOutline(c, band));
    for (const Arc& arc : arcs)
        root.add(radialLine(band.in, band.out, arc.start, c.tc.hair, 1));
    for (size_t i = 0; i < arcs.size(); ++i) {
        const Arc& arc = arcs[i];
        const bool isCurrent = arc.season.key == current;
        const QPointF p = polarPoint(band.out - 6, (arc.start + arc.end) / 2);
        root.add(label(p.x(), p.y(), arc.season.label, 10, isCurrent ? c.tc.gold : c.tc.inkDim,
                       isCurrent ? 700 : 400)
                     .tagged(picks[i]));
    }
}

} // namespace

// The stroke is cleared on the finished node's style, so the text is never outlined by a stroke
// its group sets.
Node label(double x, double y, const QString& text, double size, const QString& color, int weight,
           double spacing)
{
    Node n = Node::textAt(x, y, text, size).fill(color).weight(weight).spacing(spacing);
    n.style.stroke = kNoPaint;
    return n;
}

// Only `SeasonRing::Church` draws the church year. Every other setting draws the natural seasons.
void addSeasonRing(const Context& c, Node& root, const Band& band)
{
    if (c.in.calendar.seasonRing == SeasonRing::Church)
        addChurchSeasonRing(c, root, band);
    else
        addNatureSeasonRing(c, root, band);
}

// Month labels sit at multiples of 30 degrees, with dividers 15 degrees to either side, so January
// is centred at twelve o'clock. The font is capped at 14 and shrinks with the band. Example: a
// width of 32 gives 14, and a width of about 19.8 gives about 9.8. The viewed month gets a gold
// badge first, and its label is drawn over it in the background colour.
void addMonthRing(const Context& c, Node& root, const Band& band)
{
    root.add(ringOutline(c, band));
    const int current = c.in.viewDate.date().month() - 1;
    const double width = band.out - band.in;
    const double f = std::min(14.0, width - 10);
    const int pick = c.dial.addPick({PickKind::Month, {}, {}});
    for (int i = 0; i < 12; ++i) {
        const double angle = i * 30;
        root.add(radialLine(band.in, band.out, angle - 15, c.tc.hair, 1));
        const QPointF p = polarPoint(band.mid, angle);
        const QString text = monthLabels()[static_cast<size_t>(i)];
        if (i == current) root.add(textBadge(p.x(), p.y(), text, f, c.tc.gold).withRole(DialRole::Badge));
        root.add(label(p.x(), p.y(), text, f, i == current ? c.tc.bg : c.tc.inkDim, i == current ? 700 : 400)
                     .tagged(pick));
    }
}

// Unlike the month ring, day 1 sits exactly at twelve o'clock and each day takes 360/n degrees.
// Today is marked only when the viewed month is the current month. Feasts are matched by day of
// month, and the first match wins. Example: a band width of 34 gives a font size of 15 and a feast
// circle radius of 14.
void addDateRing(const Context& c, Node& root, const Band& band)
{
    root.add(ringOutline(c, band));
    const QDate shown = c.in.viewDate.date();
    const QDate today = c.now.date();
    const bool showsThisMonth = shown.year() == today.year() && shown.month() == today.month();
    const int n = shown.daysInMonth();
    const double width = band.out - band.in;
    const double f = std::min(15.0, width - 6);
    const double feastRadius = std::min(14.0, width / 2);
    const QList<Feast> feasts = feastsOfMonth(shown.year(), shown.month() - 1, c.in.calendar);
    const int datePick = c.dial.addPick({PickKind::Date, {}, {}});
    for (int k = 1; k <= n; ++k) {
        const QPointF p = polarPoint(band.mid, (k - 1) / static_cast<double>(n) * 360);
        const auto feast =
            std::find_if(feasts.begin(), feasts.end(), [&](const Feast& fe) { return fe.date.day() == k; });
        const bool hasFeast = feast != feasts.end();
        const bool isToday = showsThisMonth && k == today.day();
        const QString& feastColor = hasFeast ? c.tc.feastColor(feast->color) : c.tc.gold;
        const QString text = QString::number(k);
        Node day = Node::group();
        if (isToday)
            day.add(textBadge(p.x(), p.y(), text, f, c.tc.gold).withRole(DialRole::Badge));
        else if (hasFeast)
            day.add(Node::circle(p.x(), p.y(), feastRadius)
                        .noFill()
                        .stroke(feastColor, 1.3)
                        .withOpacity(0.8)
                        .withRole(DialRole::FeastMark));
        // Colour priority runs today, then feast, then plain. Bold is used for either of the first
        // two.
        const QString& color = isToday ? c.tc.bg : hasFeast ? feastColor : c.tc.inkDim;
        day.add(label(p.x(), p.y(), text, f, color, isToday || hasFeast ? 700 : 400));
        // Today reports "date" even on a feast day: its badge replaces the feast's circle.
        day.tag =
            hasFeast && !isToday ? c.dial.addPick({PickKind::Fest, {}, feast->key}) : datePick;
        root.add(std::move(day));
    }
}

// Slot 0, at twelve o'clock, is Sunday, matching the `% 7` index of the viewed day. Sabbath rows
// are shown in `goldDim` unless they are the current day.
void addWeekRing(const Context& c, Node& root, const Band& band)
{
    root.add(ringOutline(c, band));
    const int current = c.in.viewDate.date().dayOfWeek() % 7;
    const double width = band.out - band.in;
    const double f = std::min(14.0, width - 6);
    const int pick = c.dial.addPick({PickKind::Week, {}, {}});
    for (int j = 0; j < 7; ++j) {
        const QPointF p = polarPoint(band.mid, j / 7.0 * 360);
        const WeekdayRow& row = weekdays()[static_cast<size_t>(j)];
        Node day = Node::group().tagged(pick);
        if (j == current) day.add(textBadge(p.x(), p.y(), row.en, f, c.tc.gold).withRole(DialRole::Badge));
        const QString& color = j == current ? c.tc.bg : row.sabbath ? c.tc.goldDim : c.tc.inkFaint;
        day.add(label(p.x(), p.y(), row.en, f, color, j == current ? 700 : 400, 1));
        root.add(std::move(day));
    }
}

// Draws at most one pointer, on the first ring in `kRings` order that has a band and whose layer
// is on. `layoutBands` hands out radii from the outside in along that same order, so this is the
// outermost visible ring. The triangle is drawn at twelve o'clock, from 4 units outside the band
// to a tip 6 units inside its outer edge. It is then rotated about the centre to the progress
// angle.
void addProgressPointer(const Context& c, Node& root)
{
    for (Ring ring : kRings) {
        const std::optional<Band>& band = c.layout.band(ring);
        if (!band || !c.in.layers.isOn(ringLayer(ring))) continue;
        const RingProgress progress = ringProgress(c.in.viewDate, c.now);
        double angle = progress.of(ring);
        // The month ring's progress reaches a month's label on its first day, half a month ahead of where
        // the church seasons draw that day; on them the pointer stands on the shown moment itself.
        if (ring == Ring::Season && c.in.calendar.seasonRing == SeasonRing::Church)
            angle = std::fmod(angle - 15 + 360, 360);
        auto two = [](double v) { return fixedNumber(v, 2).toDouble(); };
        const double top = two(kCenter - (band->out + 4));
        const double tip = two(kCenter - (band->out - 6));
        root.add(Node::polygon({{495, top}, {505, top}, {500, tip}})
                     .fill(c.tc.gold)
                     .stroke(kNoPaint)
                     .withOpacity(0.85)
                     .rotated(two(angle), kCenter, kCenter)
                     .withRole(DialRole::ProgressPointer));
        return;
    }
}

} // namespace hl::dialparts
