/*
 * Geometry helpers for the dial. Angles are in degrees, clockwise from twelve o'clock about
 * (kCenter, kCenter). `polarPoint` underlies the sector, circle and wobbly SVG path strings, whose
 * numbers are written with fixed decimals. `layoutBands` stacks the visible ring bands inward from
 * `kRingOuterRadius` and leaves the rest as the face radius, which the ring and face drawers then
 * read. The file also splits verses into at most two lines by estimated width, sizes text badges,
 * and turns a viewed date and the current moment into the ring progress angles.
 */
#include "dial/geometry.h"

#include "util/number_format.h"

#include <QDate>

#include <cmath>
#include <limits>
#include <numbers>

namespace hl {

namespace {

QString fixed2(double v)
{
    return fixedNumber(v, 2);
}
QString fixed1(double v)
{
    return fixedNumber(v, 1);
}
QString num(double v)
{
    return shortestNumber(v);
}

} // namespace

QPointF polarPoint(double radius, double angle)
{
    // Subtracting 90 puts angle 0 at twelve o'clock, and with y growing downward, positive angles
    // turn clockwise. Example: an angle of 90 gives theta 0, the point at three o'clock.
    const double theta = (angle - 90) * std::numbers::pi / 180;
    return {kCenter + radius * std::cos(theta), kCenter + radius * std::sin(theta)};
}

QString sectorPath(double outerRadius, double innerRadius, double startAngle, double endAngle)
{
    // Example: a start of 350 and an end of 10 gives a sweep of 20. The large-arc flag is set only
    // for sweeps over 180.
    double sweep = endAngle - startAngle;
    while (sweep < 0)
        sweep += 360;
    const int large = sweep > 180 ? 1 : 0;
    const QPointF p1 = polarPoint(outerRadius, startAngle);
    const QPointF p2 = polarPoint(outerRadius, endAngle);
    const QPointF p3 = polarPoint(innerRadius, endAngle);
    const QPointF p4 = polarPoint(innerRadius, startAngle);
    const QString ro = num(outerRadius);
    const QString ri = num(innerRadius);
    // The outer arc runs clockwise (sweep flag 1) from start to end, a line steps inward, and the
    // inner arc returns anticlockwise (flag 0). The path then closes. The second `arg` call fills
    // `%10` and `%11`.
    return QStringLiteral("M %1 %2 A %3 %3 0 %4 1 %5 %6 L %7 %8 A %9 %9 0 %4 0 %10 %11 Z")
        .arg(fixed2(p1.x()), fixed2(p1.y()), ro, QString::number(large), fixed2(p2.x()), fixed2(p2.y()),
             fixed2(p3.x()), fixed2(p3.y()), ri)
        .arg(fixed2(p4.x()), fixed2(p4.y()));
}

QString circlePath(double radius)
{
    const QString y = num(kCenter - radius);
    const QString r = num(radius);
    // The path starts at the top of the circle and ends 0.01 short of it. An SVG arc whose
    // endpoints coincide is not drawn.
    return QStringLiteral("M 500 %1 A %2 %2 0 1 1 499.99 %1").arg(y, r);
}

double jitter(double seed, double amplitude)
{
    // The result is the fractional part of the scaled sine, recentred and scaled into the range
    // −amplitude to +amplitude. The same seed always gives the same value, so sketched shapes stay
    // still from frame to frame.
    const double n = std::sin(seed * 127.1) * 43758.5453;
    return (n - std::floor(n) - 0.5) * 2 * amplitude;
}

QString wobblyLinePath(double x1, double y1, double x2, double y2, double seed, double amplitude)
{
    // The endpoints stay exact. Only the quadratic control point moves off the midpoint, with
    // separate seeds for x and y.
    const double cx = (x1 + x2) / 2 + jitter(seed, amplitude);
    const double cy = (y1 + y2) / 2 + jitter(seed + 1.3, amplitude);
    return QStringLiteral("M %1 %2 Q %3 %4 %5 %6")
        .arg(fixed1(x1), fixed1(y1), fixed1(cx), fixed1(cy), fixed1(x2), fixed1(y2));
}

QString wobblyCirclePath(double radius, double seed, double amplitude)
{
    QString d;
    d.reserve(25 * 16);
    // There are 25 points, one every 15 degrees, each with its own jittered radius. The last point
    // is at 360 degrees, the start's angle, with its own jitter, and the path has no closing `Z`.
    for (int k = 0; k <= 24; ++k) {
        const double r = radius + jitter(seed + k * 2.7, amplitude);
        const QPointF p = polarPoint(r, k / 24.0 * 360);
        if (k > 0) d += QLatin1Char(' ');
        d += QLatin1String(k == 0 ? "M " : "L ") + fixed1(p.x()) + QLatin1Char(' ') + fixed1(p.y());
    }
    return d;
}

double charWidth(char32_t c)
{
    // Kana and Hangul are drawn as wide as an ideograph; counted as half, a Japanese or Korean verse stayed on one
    // line twice the face's width.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x3000 && c <= 0x30FF) ||
                      (c >= 0x3130 && c <= 0x318F) || (c >= 0x31F0 && c <= 0x31FF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xFF00 && c <= 0xFFEF);
    // Every character outside the ranges above counts as half an ideograph.
    return wide ? 1 : 0.5;
}

namespace {

// The full-width comma, enumeration comma, semicolon, colon, full stop, exclamation and question marks.
bool isCjkPunctuation(char32_t c)
{
    switch (c) {
    case U'\uFF0C':
    case U'\u3001':
    case U'\uFF1B':
    case U'\uFF1A':
    case U'\u3002':
    case U'\uFF01':
    case U'\uFF1F':
        return true;
    default:
        return false;
    }
}

bool isVerseBreak(char32_t c)
{
    return isCjkPunctuation(c) || c == U' ' || c == U'\u3000';
}

// What a line may not start with: whitespace (the ideographic space included) and CJK punctuation.
bool isLeadingJunk(char32_t c)
{
    return isCjkPunctuation(c) || c == U'\u3000' || QChar::isSpace(c);
}

// Skips whitespace and CJK punctuation at the start only. A break character therefore ends the
// first line and never starts the second.
QString fromCodePoints(const QList<uint>& cps, qsizetype from, qsizetype to)
{
    while (from < to && isLeadingJunk(cps[from]))
        ++from;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + from), to - from);
}

} // namespace

// Text up to 18 width units, such as 36 Latin letters or 18 ideographs, stays on one line.
// Otherwise the break goes after the break character whose running width is nearest half the
// total. Ties keep the earlier position. The last character is never a candidate, so the second
// line is not empty by that route. With no break character the text splits at the middle code
// point. Example: 41 code points split after 21.
QStringList splitVerseLines(const QString& text)
{
    const QList<uint> cps = text.toUcs4();
    double total = 0;
    for (uint c : cps)
        total += charWidth(c);
    if (total <= 18) return {text};

    const double target = total / 2;
    double running = 0;
    double best = std::numeric_limits<double>::infinity();
    qsizetype breakAt = -1;
    for (qsizetype i = 0; i + 1 < cps.size(); ++i) {
        running += charWidth(cps[i]);
        if (!isVerseBreak(cps[i])) continue;
        const double distance = std::fabs(running - target);
        if (distance < best) {
            best = distance;
            breakAt = i + 1;
        }
    }
    if (breakAt < 0) breakAt = (cps.size() + 1) / 2;
    return {fromCodePoints(cps, 0, breakAt), fromCodePoints(cps, breakAt, cps.size())};
}

// Width is estimated at 0.55 em per digit and 0.72 em per other character, plus half an em of
// padding. Corner radii of half the height give round ends. Example: "12" at size 14 gives a width
// of 1.1 × 14 + 7 = 22.4 and a height of about 19.9.
Node textBadge(double cx, double cy, const QString& text, double fontSize, const QString& color)
{
    double units = 0;
    for (uint c : text.toUcs4())
        units += (c >= U'0' && c <= U'9') ? 0.55 : 0.72;
    const double w = units * fontSize + 0.5 * fontSize;
    const double h = 1.42 * fontSize;
    return Node::rect(cx - w / 2, cy - h / 2, w, h, h / 2, h / 2).fill(color).stroke(kNoPaint);
}

LayerKey ringLayer(Ring ring)
{
    switch (ring) {
    case Ring::Season:
        return LayerKey::Season;
    case Ring::Month:
        return LayerKey::Month;
    case Ring::Date:
        return LayerKey::Date;
    case Ring::Week:
        break;
    }
    // `Ring::Week` falls through to here, so every value returns a layer.
    return LayerKey::Week;
}

double ringBandWidth(Ring ring)
{
    switch (ring) {
    case Ring::Season:
        // At scale 1 the four bands add up to 120 units.
        return 26;
    case Ring::Month:
        return 32;
    case Ring::Date:
        return 34;
    case Ring::Week:
        return 28;
    }
    return 0;
}

// A ring whose layer is off gets no band and leaves no gap, so the rings inside it move outward.
// Example: at scale 1 with all four on, the bands are (R, R − 26), (R − 26, R − 58), (R − 58, R −
// 92) and (R − 92, R − 120). The face radius is then R − 120.
BandLayout layoutBands(const Layers& layers, double scale)
{
    BandLayout layout;
    double radius = kRingOuterRadius;
    for (Ring ring : kRings) {
        if (!layers.isOn(ringLayer(ring))) continue;
        const double width = ringBandWidth(ring) * scale;
        layout.bands[static_cast<size_t>(ring)] = Band{radius, radius - width, radius - width / 2};
        radius -= width;
    }
    layout.faceR = radius;
    return layout;
}

double RingProgress::of(Ring ring) const
{
    switch (ring) {
    case Ring::Season:
        return season;
    case Ring::Month:
        return month;
    case Ring::Date:
        return date;
    case Ring::Week:
        return week;
    }
    return 0;
}

RingProgress ringProgress(const QDateTime& viewDate, const QDateTime& now)
{
    const QDate d = viewDate.date();
    double f = 0;
    // The fraction of the day counts only when the viewed date is today. Any other date puts the
    // pointers at the start of its day.
    if (d == now.date()) {
        const QTime t = now.time();
        f = (t.hour() + t.minute() / 60.0 + t.second() / 3600.0) / 24;
    }
    const double n = d.daysInMonth();
    const double day = d.day();
    const double month = d.month() - 1;
    const double weekday = d.dayOfWeek() % 7; // Qt counts Monday 1 .. Sunday 7; the dial counts Sunday 0.
    RingProgress p;
    // Example: 16 March at noon, in a 31-day month. Month is (2 + 15.5/31)/12 × 360 = 75, and date
    // is 15.5/31 × 360 = 180. Season uses the month angle unchanged.
    p.month = (month + (day - 1 + f) / n) / 12 * 360;
    p.season = p.month;
    p.date = (day - 1 + f) / n * 360;
    p.week = (weekday + f) / 7 * 360;
    return p;
}

} // namespace hl
