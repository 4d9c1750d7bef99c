#include "dial/illustrations/illustration_kit.h"

#include <cmath>
#include <numbers>

namespace hl::art {

namespace {


// A wavy line of `halves` half-waves of length `step`, centred on x = 0 at height y. Every wave of a picture
// keeps the same phase, so stacked waves run parallel instead of crossing. Each half-wave is one quadratic
// whose control point mirrors its neighbour's, so the joins stay smooth.
Node wave(const Canvas& c, double y, int halves, double step = 0.15, double amp = 0.035)
{
    PathData d(c.s);
    const double x0 = -halves * step / 2;
    d.M(x0, y);
    for (int i = 0; i < halves; ++i) {
        const double x = x0 + i * step;
        const bool up = ((i + halves / 2) % 2) == 0;
        d.Q(x + step / 2, y + (up ? -2 * amp : 2 * amp), x + step, y);
    }
    return c.path(d);
}

// Straight rays about (cx, cy) from radius r1 to r2, `count` of them every `stepDeg` degrees from `fromDeg`
// (0 pointing right, turning clockwise).
void rays(const Canvas& c, double cx, double cy, double r1, double r2, int count, double fromDeg,
          double stepDeg, double width)
{
    for (int k = 0; k < count; ++k) {
        const double a = (fromDeg + k * stepDeg) * std::numbers::pi / 180;
        const double dx = std::cos(a), dy = std::sin(a);
        c.add(c.line(cx + r1 * dx, cy + r1 * dy, cx + r2 * dx, cy + r2 * dy).stroke(c.tc.gold, c.w(width)));
    }
}

// An ink eye disc, with a small light highlight on the larger ones.
void eye(const Canvas& c, double x, double y, double r, bool highlight)
{
    c.add(c.circle(x, y, r).fill(c.tc.ink).stroke(kNoPaint));
    if (highlight) c.add(c.circle(x - 0.35 * r, y - 0.35 * r, 0.33 * r).fill(c.tc.bg2).stroke(kNoPaint));
}

void smallStar(const Canvas& c, double x, double y, double r)
{
    c.add(c.star5(x, y, r, 0.45).fill(c.tc.gold).stroke(c.tc.ink, c.w(0.5)));
}

void day1light(const Canvas& c)
{
    PathData ground(c.s);
    ground.M(-0.7, 0.1).H(0.7).A(0.7, 0.5, 0, false, true, -0.7, 0.1).Z();
    c.add(c.path(ground).fill(c.tc.ink).stroke(kNoPaint).withOpacity(0.14));
    c.add(c.line(-0.8, 0.1, 0.8, 0.1).withOpacity(0.4));
    rays(c, 0, -0.12, 0.26, 0.56, 12, -90, 30, 1.0);
    c.add(c.circle(0, -0.12, 0.22).fill(c.tc.gold));
}

void day2firmament(const Canvas& c)
{
    c.add(wave(c, -0.5, 6).stroke(c.tc.gold));
    c.add(wave(c, -0.4, 8).stroke(c.tc.gold));
    PathData dome(c.s);
    dome.M(-0.6, 0.1).A(0.6, 0.36, 0, false, true, 0.6, 0.1);
    c.add(c.path(dome).stroke(c.tc.gold, c.w(1.2)));
    c.add(wave(c, 0.3, 10).stroke(c.tc.green));
    c.add(wave(c, 0.42, 8).stroke(c.tc.green));
}

void day3land(const Canvas& c)
{
    c.add(wave(c, 0.34, 10).stroke(c.tc.green));
    c.add(wave(c, 0.46, 8).stroke(c.tc.green));
    // The hill's fill lets the sea show faintly through; its outline stays solid and leaves the shore open,
    // so the land rises out of the water instead of sitting on a line.
    PathData hill(c.s);
    hill.M(-0.55, 0.34).C(-0.38, 0.02, 0.38, 0.02, 0.55, 0.34);
    c.add(c.path(PathData(hill).Z()).fill(c.tc.gold).stroke(kNoPaint).withOpacity(0.85));
    c.add(c.path(hill));
    PathData stem(c.s);
    stem.M(0, 0.12).Q(0.03, -0.12, 0, -0.4);
    c.add(c.path(stem).stroke(c.tc.gold, c.w(1.4)));
    c.add(c.circle(-0.17, -0.28, 0.13).fill(c.tc.green));
    c.add(c.circle(0.17, -0.34, 0.13).fill(c.tc.green));
    c.add(c.circle(0, -0.52, 0.15).fill(c.tc.green));
}

void day4lights(const Canvas& c)
{
    rays(c, -0.28, -0.15, 0.2, 0.32, 8, 0, 45, 1.0);
    c.add(c.circle(-0.28, -0.15, 0.18).fill(c.tc.gold));
    // Outer edge: the left half of the circle about (0.4, -0.18); inner edge: a wider circular arc between
    // the horns that bulges not quite half the radius to the left, which keeps the crescent thick enough to
    // show its gold inside the outline.
    const double r = 0.24, bulge = 0.45 * r, inner = (r * r + bulge * bulge) / (2 * bulge);
    PathData moon(c.s);
    moon.M(0.4, -0.42).A(r, r, 0, false, false, 0.4, 0.06).A(inner, inner, 0, false, true, 0.4, -0.42).Z();
    c.add(c.path(moon).fill(c.tc.gold));
    smallStar(c, 0.05, 0.34, 0.09);
    smallStar(c, 0.3, 0.42, 0.075);
    smallStar(c, -0.4, 0.3, 0.08);
}

// A bird in flight seen from afar: two wing arcs meeting at the body.
void bird(const Canvas& c, double x, double y, double span)
{
    PathData d(c.s);
    d.M(x - span, y + 0.15 * span)
        .C(x - 0.75 * span, y - 0.45 * span, x - 0.25 * span, y - 0.45 * span, x, y)
        .C(x + 0.25 * span, y - 0.45 * span, x + 0.75 * span, y - 0.45 * span, x + span, y + 0.15 * span);
    c.add(c.path(d));
}

void day5fishbirds(const Canvas& c)
{
    bird(c, -0.3, -0.46, 0.2);
    bird(c, 0.24, -0.58, 0.16);
    for (double y : {-0.14, 0.16, 0.46})
        c.add(wave(c, y, 10).stroke(c.tc.gold).withOpacity(0.6));
    PathData fish(c.s);
    fish.M(0.56, 0.16)
        .C(0.44, -0.06, 0.08, -0.1, -0.22, 0.1)
        .Q(-0.36, 0.0, -0.5, -0.06)
        .Q(-0.42, 0.16, -0.5, 0.38)
        .Q(-0.36, 0.32, -0.22, 0.22)
        .C(0.08, 0.42, 0.44, 0.38, 0.56, 0.16)
        .Z();
    c.add(c.path(fish).fill(c.tc.face));
    PathData gill(c.s);
    gill.M(0.28, 0.04).Q(0.2, 0.16, 0.28, 0.28);
    c.add(c.path(gill).strokeWidth(c.w(0.6)));
    eye(c, 0.4, 0.12, 0.045, true);
}

void day6beasts(const Canvas& c)
{
    // The man: legs and arms behind his robe, the head on top; one hand reaches out to the beast.
    c.add(c.line(-0.35, 0.18, -0.37, 0.5).strokeWidth(c.w(1.6)));
    c.add(c.line(-0.25, 0.18, -0.23, 0.5).strokeWidth(c.w(1.6)));
    c.add(c.line(-0.4, -0.14, -0.52, 0.1).strokeWidth(c.w(1.4)));
    c.add(c.line(-0.2, -0.14, -0.04, -0.06).strokeWidth(c.w(1.4)));
    PathData robe(c.s);
    robe.M(-0.41, -0.13)
        .Q(-0.41, -0.2, -0.34, -0.2)
        .H(-0.26)
        .Q(-0.19, -0.2, -0.19, -0.13)
        .L(-0.16, 0.24)
        .H(-0.44)
        .Z();
    c.add(c.path(robe).fill(c.tc.ink));
    c.add(c.circle(-0.3, -0.36, 0.13).fill(c.tc.face));

    // The beast, facing the man.
    c.add(c.line(0.23, 0.16, 0.18, 0.5).strokeWidth(c.w(1.4)));
    c.add(c.line(0.3, 0.16, 0.33, 0.5).strokeWidth(c.w(1.4)));
    c.add(c.line(0.56, 0.16, 0.56, 0.5).strokeWidth(c.w(1.4)));
    PathData tail(c.s);
    tail.M(0.62, 0.05).Q(0.72, 0.1, 0.71, 0.24);
    c.add(c.path(tail).strokeWidth(c.w(1.1)));
    PathData body(c.s);
    body.M(0.62, 0.02)
        .C(0.66, 0.08, 0.65, 0.2, 0.58, 0.23)
        .C(0.48, 0.25, 0.34, 0.25, 0.26, 0.23)
        .C(0.2, 0.21, 0.17, 0.14, 0.16, 0.06)
        .C(0.15, -0.01, 0.12, -0.06, 0.1, -0.08)
        .C(0.07, -0.09, 0.03, -0.1, 0.03, -0.15)
        .C(0.03, -0.2, 0.07, -0.22, 0.12, -0.23)
        .C(0.18, -0.25, 0.23, -0.23, 0.25, -0.18)
        .C(0.28, -0.1, 0.32, -0.02, 0.38, -0.01)
        .C(0.46, 0.0, 0.56, -0.01, 0.62, 0.02)
        .Z();
    c.add(c.path(body).fill(c.tc.gold));
    PathData ear(c.s);
    ear.M(0.19, -0.235).Q(0.26, -0.34, 0.33, -0.34).Q(0.3, -0.26, 0.245, -0.2).Z();
    c.add(c.path(ear).fill(c.tc.gold));
    eye(c, 0.12, -0.17, 0.03, false);
}

void day7rest(const Canvas& c)
{
    rays(c, 0, 0.12, 0.24, 0.4, 7, 180, 30, 1.0);
    // The sun's base is left unstroked: the horizon drawn next is its lower edge.
    PathData sun(c.s);
    sun.M(-0.26, 0.12).A(0.26, 0.26, 0, false, true, 0.26, 0.12);
    c.add(c.path(PathData(sun).Z()).fill(c.tc.gold).stroke(kNoPaint));
    c.add(c.path(sun));
    c.add(c.line(-0.78, 0.12, 0.78, 0.12).withOpacity(0.5));
    PathData hill(c.s);
    hill.M(-0.68, 0.54).C(-0.46, 0.16, 0.46, 0.16, 0.68, 0.54).Z();
    c.add(c.path(hill).fill(c.tc.green).stroke(kNoPaint).withOpacity(0.8));
    c.add(c.path(hill));
    smallStar(c, 0.4, -0.4, 0.09);
}

constexpr IllustrationKind kCreation[] = {
    {"day1light", day1light},   {"day2firmament", day2firmament}, {"day3land", day3land},
    {"day4lights", day4lights}, {"day5fishbirds", day5fishbirds}, {"day6beasts", day6beasts},
    {"day7rest", day7rest},
};

} // namespace

std::span<const IllustrationKind> creationIllustrations()
{
    return kCreation;
}

} // namespace hl::art
