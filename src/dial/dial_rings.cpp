// The bezel and the four calendar rings of the dial, with the progress pointer.

#include "dial/dial_parts.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "util/number_format.h"

#include <algorithm>

namespace hl::dialparts {

namespace {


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

struct SeasonSegment {
    const char* key;
    double start, end, labelAngle;
};
constexpr SeasonSegment kSeasonSegments[] = {
    {"winter", 315, 405, 0}, {"spring", 45, 135, 90}, {"summer", 135, 225, 180}, {"autumn", 225, 315, 270}};

} // namespace

Node label(double x, double y, const QString& text, double size, const QString& color, int weight,
           double spacing)
{
    Node n = Node::textAt(x, y, text, size).fill(color).weight(weight).spacing(spacing);
    n.style.stroke = kNoPaint;
    return n;
}

void addSeasonRing(const Context& c, Node& root, const Band& band)
{
    const QString current = seasonOfMonth(c.in.viewDate.date().month() - 1).key;
    std::vector<int> picks;
    for (const Season& season : seasons()) {
        const int pick = c.dial.addPick({PickKind::Season, season.key, {}});
        picks.push_back(pick);
        const SeasonSegment* seg =
            std::find_if(std::begin(kSeasonSegments), std::end(kSeasonSegments),
                         [&](const SeasonSegment& s) { return season.key == QLatin1String(s.key); });
        const bool isCurrent = season.key == current;
        root.add(Node::path(sectorPath(band.out, band.in, seg->start, seg->end))
                     .fill(c.tc.field(season.key).value_or(c.tc.inkFaint))
                     .stroke(kNoPaint)
                     .withOpacity(isCurrent ? 0.42 : 0.16)
                     .tagged(pick));
    }
    root.add(ringOutline(c, band));
    for (double a : {45.0, 135.0, 225.0, 315.0})
        root.add(radialLine(band.in, band.out, a, c.tc.hair, 1));
    for (size_t i = 0; i < seasons().size(); ++i) {
        const Season& season = seasons()[i];
        const SeasonSegment* seg =
            std::find_if(std::begin(kSeasonSegments), std::end(kSeasonSegments),
                         [&](const SeasonSegment& s) { return season.key == QLatin1String(s.key); });
        const bool isCurrent = season.key == current;
        const QPointF p = polarPoint(band.out - 6, seg->labelAngle);
        // The ring speaks English in every language: the first three letters of the season's name.
        root.add(label(p.x(), p.y(), season.en.left(3).toUpper(), 10, isCurrent ? c.tc.gold : c.tc.inkDim,
                       isCurrent ? 700 : 400)
                     .tagged(picks[i]));
    }
}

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
    const QList<Feast> feasts = feastsOfMonth(shown.year(), shown.month() - 1);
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
        const QString& color = isToday ? c.tc.bg : hasFeast ? feastColor : c.tc.inkDim;
        day.add(label(p.x(), p.y(), text, f, color, isToday || hasFeast ? 700 : 400));
        // Today reports "date" even on a feast day: its badge replaces the feast's circle.
        day.tag =
            hasFeast && !isToday ? c.dial.addPick({PickKind::Fest, {}, feast->key}) : datePick;
        root.add(std::move(day));
    }
}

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

void addProgressPointer(const Context& c, Node& root)
{
    for (Ring ring : kRings) {
        const std::optional<Band>& band = c.layout.band(ring);
        if (!band || !c.in.layers.isOn(ringLayer(ring))) continue;
        const RingProgress progress = ringProgress(c.in.viewDate, c.now);
        auto two = [](double v) { return fixedNumber(v, 2).toDouble(); };
        const double top = two(kCenter - (band->out + 4));
        const double tip = two(kCenter - (band->out - 6));
        root.add(Node::polygon({{495, top}, {505, top}, {500, tip}})
                     .fill(c.tc.gold)
                     .stroke(kNoPaint)
                     .withOpacity(0.85)
                     .rotated(two(progress.of(ring)), kCenter, kCenter)
                     .withRole(DialRole::ProgressPointer));
        return;
    }
}

} // namespace hl::dialparts
