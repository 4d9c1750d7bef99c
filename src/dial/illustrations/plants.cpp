// The plant pictures: vine, olive, wheat, fig, lily, mustard tree, palm, cedar, pomegranate, crown of
// thorns, Aaron's rod, tree of life and the burning bush.

#include "dial/illustrations/illustration_kit.h"

#include <cmath>
#include <numbers>

namespace hl::art {

namespace {

// Multiplying degrees by this gives radians; dividing by it converts back, as drawOlive does with
// atan2's result.
constexpr double kDeg = std::numbers::pi / 180;

// Point at parameter t on the quadratic Bézier p0, p1, p2, from the weights (1-t)², 2(1-t)t and
// t², which sum to 1. For example, t = 0 gives p0, t = 1 gives p2, and t = 0.5 gives p0/4 + p1/2 +
// p2/4.
QPointF quadAt(QPointF p0, QPointF p1, QPointF p2, double t)
{
    const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, d = t * t;
    return a * p0 + b * p1 + d * p2;
}

// A point `r` from (cx, cy) in the direction `deg` degrees clockwise from straight up.
QPointF polar(double cx, double cy, double r, double deg)
{
    // With y growing downward, deg 0 gives (cx, cy - r) and deg 90 gives (cx + r, cy).
    return {cx + r * std::sin(deg * kDeg), cy - r * std::cos(deg * kDeg)};
}

void drawVine(const Canvas& c)
{
    // The cane ends at (0.5, 0), and the short stalk drawn next carries it down to the top row of
    // grapes at y 0.15.
    c.add(
        c.path(PathData(c.s).M(-0.7, -0.6).C(-0.38, -0.5, 0.14, -0.34, 0.5, 0)).stroke(c.tc.gold, c.w(1.4)));
    c.add(c.line(0.5, 0, 0.5, 0.12).stroke(c.tc.gold, c.w(1.1)));
    // The tendril leaves the cane, rises and hooks back, ending at (0.47, -0.27).
    c.add(c.path(PathData(c.s)
                     .M(0.21, -0.215)
                     .C(0.3, -0.42, 0.56, -0.46, 0.6, -0.32)
                     .C(0.63, -0.2, 0.47, -0.17, 0.47, -0.27))
              .stroke(c.tc.green, c.w(0.6)));
    c.add(c.leaf(-0.52, -0.5, -30, 0.3));
    c.add(c.leaf(0.1, -0.24, 20, 0.26));

    // The bunch: staggered rows of three and two tapering to one, the lower rows laid over the upper ones.
    constexpr double r = 0.085;
    // Grapes in a row are centred on x 0.5, 0.16 apart. Three give x 0.34, 0.5 and 0.66; two give
    // 0.42 and 0.58. Rows are 0.1 apart, less than the 0.17 diameter, so each row overlaps the one
    // above.
    constexpr struct {
        double y;
        int n;
    } rows[] = {{0.15, 3}, {0.25, 2}, {0.35, 3}, {0.45, 2}, {0.55, 1}};
    // Rows are listed top to bottom, so each lower row is painted after, and over, the row above
    // it.
    for (const auto& row : rows)
        for (int k = 0; k < row.n; ++k)
            c.add(c.circle(0.5 + (k - (row.n - 1) / 2.0) * 0.16, row.y, r)
                      .fill(c.tc.violet)
                      .strokeWidth(c.w(0.6)));
}

void drawOlive(const Canvas& c)
{
    // The three points are kept so that quadAt places leaves and olives on the very curve this Q
    // draws.
    const QPointF p0(-0.7, 0.3), p1(-0.02, -0.12), p2(0.6, -0.35);
    c.add(c.path(PathData(c.s).M(p0.x(), p0.y()).Q(p1.x(), p1.y(), p2.x(), p2.y()))
              .stroke(c.tc.gold, c.w(1.2)));

    // Leaves alternately above and below the stem, pointing along it; the last one continues it at the tip.
    constexpr struct {
        double t, turn;
    } leaves[] = {{0.08, -40}, {0.22, 40}, {0.46, -40}, {0.82, 40}, {1.0, -4}};
    for (const auto& lf : leaves) {
        const QPointF p = quadAt(p0, p1, p2, lf.t);
        // This is the curve's derivative, 2(1-t)(p1-p0) + 2t(p2-p1). At t = 1 it is 2(p2-p1) =
        // (1.24, -0.46), the heading at the tip.
        const QPointF tangent = 2 * (1 - lf.t) * (p1 - p0) + 2 * lf.t * (p2 - p1);
        const double angle = std::atan2(tangent.y(), tangent.x()) / kDeg + lf.turn;
        // The centre sits 0.16 along the leaf's heading, which equals its half-length, so the near
        // end of the ellipse touches the stem at p.
        const double cx = p.x() + 0.16 * std::cos(angle * kDeg), cy = p.y() + 0.16 * std::sin(angle * kDeg);
        c.add(c.ellipse(cx, cy, 0.16, 0.055, angle).fill(c.tc.green).strokeWidth(c.w(0.6)));
    }

    // A cluster of three olives hangs in the gap between the lower leaves.
    const QPointF knot = quadAt(p0, p1, p2, 0.58);
    const QPointF olives[] = {knot + QPointF(-0.08, 0.22), knot + QPointF(0.08, 0.21),
                              knot + QPointF(0, 0.32)};
    // All stalks are drawn before any olive, so every olive covers them. Each stalk ends 70% of
    // the way across to its olive and 0.09 above the olive's centre, inside its 0.1 half-height,
    // so the end is hidden.
    for (const QPointF& o : olives)
        c.add(c.line(knot.x(), knot.y(), o.x() * 0.7 + knot.x() * 0.3, o.y() - 0.09)
                  .stroke(c.tc.gold, c.w(0.6)));
    for (const QPointF& o : olives)
        c.add(c.ellipse(o.x(), o.y(), 0.07, 0.1).fill(c.tc.gold).strokeWidth(c.w(0.8)));
}

void drawWheat(const Canvas& c)
{
    c.add(c.line(0, 0.55, 0, -0.4).stroke(c.tc.gold, c.w(1.1)));
    // sx mirrors one blade shape across the stalk: -1 gives the left blade and 1 the right.
    for (double sx : {-1.0, 1.0}) {
        c.add(c.path(PathData(c.s)
                         .M(0, 0.44)
                         .C(sx * 0.2, 0.42, sx * 0.38, 0.3, sx * 0.46, 0.06)
                         .C(sx * 0.32, 0.22, sx * 0.16, 0.3, 0, 0.34)
                         .Z())
                  .fill(c.tc.green)
                  .strokeWidth(c.w(0.6)));
    }
    // The awns fan upward. sx = 0 gives a vertical line from y -0.5 to -0.78.
    for (double sx : {-1.0, 0.0, 1.0})
        c.add(c.line(sx * 0.1, -0.5, sx * 0.22, -0.78).strokeWidth(c.w(0.6)));
    // Six pairs of grains run from y -0.4 to 0.25 in steps of 0.13. That step equals each grain's
    // half-height, so consecutive grains overlap; the pairs tilt 32 degrees in opposite
    // directions.
    for (int k = 0; k < 6; ++k) {
        const double y = -0.4 + 0.13 * k;
        c.add(c.ellipse(-0.12, y, 0.07, 0.13, -32).fill(c.tc.gold).strokeWidth(c.w(0.7)));
        c.add(c.ellipse(0.12, y, 0.07, 0.13, 32).fill(c.tc.gold).strokeWidth(c.w(0.7)));
    }
}

// One rounded lobe of the fig leaf: a single cubic from sinus `a` to sinus `b` through the lobe's tip, as
// broad as `spread`.
void lobe(PathData& d, QPointF a, QPointF tip, QPointF b, double spread)
{
    // A cubic from a to b at t = 0.5 lies at (a + 3c1 + 3c2 + b)/8. With c1 = q + m and c2 = q -
    // m, that point is (a + b)/8 + 0.75q, so this q makes the curve pass exactly through tip.
    const QPointF q = (tip - (a + b) / 8) / 0.75;
    const QPointF ab = a - b;
    // m has length spread and points from b toward a; a and b must differ. c1 leans toward a and
    // c2 toward b, which widens the lobe.
    const QPointF m = ab / std::hypot(ab.x(), ab.y()) * spread;
    // The cubic starts at the path's current point, so the caller must already stand at a; each
    // lobe ends at the sinus the next one starts from.
    d.C(q.x() + m.x(), q.y() + m.y(), q.x() - m.x(), q.y() - m.y(), b.x(), b.y());
}

void drawFig(const Canvas& c)
{
    c.add(c.path(PathData(c.s).M(-0.62, 0.56).Q(-0.1, 0.44, 0.3, 0.13)).stroke(c.tc.gold, c.w(1.2)));
    c.add(c.path(PathData(c.s).M(-0.24, 0.39).Q(-0.14, 0.3, -0.1, 0.14)).stroke(c.tc.gold, c.w(0.9)));
    // This stalk starts at the branch's end (0.3, 0.13) and reaches into the fig drawn below,
    // whose top is at (0.32, 0.19).
    c.add(c.path(PathData(c.s).M(0.3, 0.13).Q(0.33, 0.15, 0.32, 0.22)).stroke(c.tc.gold, c.w(0.9)));

    // The leaf, five rounded lobes about its base at (bx, by); right half mirrored exactly onto the left.
    const double bx = -0.1, by = 0.14;
    // Offsets are read relative to the leaf's base, so moving bx and by moves the whole leaf.
    auto at = [&](double x, double y) { return QPointF(bx + x, by + y); };
    const QPointF notch = at(0, -0.04);
    // Each right-hand sinus and tip is its left counterpart with x negated, for example -0.16 and
    // 0.16, and -0.56 and 0.56.
    const QPointF sinus[] = {at(-0.14, -0.04), at(-0.16, -0.26), at(-0.08, -0.4),
                             at(0.08, -0.4),   at(0.16, -0.26),  at(0.14, -0.04)};
    const QPointF tips[] = {at(-0.5, 0.02), at(-0.56, -0.6), at(0, -0.88), at(0.56, -0.6), at(0.5, 0.02)};
    PathData d(c.s);
    d.M(notch.x(), notch.y());
    // The outline runs notch, first sinus, five lobes, last sinus, back to the notch. The two
    // closing quadratics use controls at -0.08 and +0.08.
    d.Q(bx - 0.08, by + 0.02, sinus[0].x(), sinus[0].y());
    lobe(d, sinus[0], tips[0], sinus[1], 0.14);
    lobe(d, sinus[1], tips[1], sinus[2], 0.2);
    lobe(d, sinus[2], tips[2], sinus[3], 0.22);
    lobe(d, sinus[3], tips[3], sinus[4], 0.2);
    lobe(d, sinus[4], tips[4], sinus[5], 0.14);
    d.Q(bx + 0.08, by + 0.02, notch.x(), notch.y()).Z();
    c.add(c.path(d).fill(c.tc.green));
    // Each vein stops at 72% of the way from the notch to its tip, so it ends inside its lobe.
    for (const QPointF& t : tips) {
        const QPointF end = notch + (t - notch) * 0.72;
        c.add(c.line(notch.x(), notch.y(), end.x(), end.y()).strokeWidth(c.w(0.5)));
    }

    // The fig is four cubics symmetric about x 0.32, hanging from y 0.19 down to 0.5.
    c.add(c.path(PathData(c.s)
                     .M(0.32, 0.19)
                     .C(0.39, 0.25, 0.47, 0.3, 0.47, 0.39)
                     .C(0.47, 0.47, 0.4, 0.5, 0.32, 0.5)
                     .C(0.24, 0.5, 0.17, 0.47, 0.17, 0.39)
                     .C(0.17, 0.3, 0.25, 0.25, 0.32, 0.19)
                     .Z())
              .fill(c.tc.violet));
}

void drawLily(const Canvas& c)
{
    c.add(c.line(0, 0.6, 0, -0.05).stroke(c.tc.green, c.w(1.1)));
    c.add(c.leaf(-0.04, 0.5, -50, 0.28));
    c.add(c.leaf(0.04, 0.36, 50, 0.24));
    // Each petal's inner end sits on the flower's centre, so the six meet in one point instead of crossing.
    for (int k = 0; k < 6; ++k) {
        // Each petal's centre is 0.3 out from (0, -0.18), which equals its 0.3 half-height. It is
        // turned by the same angle, so its long axis lies along the radius.
        const QPointF p = polar(0, -0.18, 0.3, 60 * k);
        c.add(c.ellipse(p.x(), p.y(), 0.1, 0.3, 60 * k).fill(c.tc.bg2).strokeWidth(c.w(0.8)));
    }
    // The three stamens, at -30, 0 and 30 degrees and 0.2 long, end inside the petals.
    for (double a : {-30.0, 0.0, 30.0}) {
        const QPointF p = polar(0, -0.18, 0.2, a);
        c.add(c.line(0, -0.18, p.x(), p.y()).stroke(c.tc.gold, c.w(0.6)));
        c.add(c.circle(p.x(), p.y(), 0.035).fill(c.tc.gold).strokeWidth(c.w(0.5)));
    }
}

// A small perched bird facing right, its feet at (x, y).
void perchedBird(const Canvas& c, double x, double y)
{
    const QString& ink = c.tc.ink;
    // The body runs from the tail tip at x - 0.2 to the breast, then back under the belly.
    c.add(c.path(PathData(c.s)
                     .M(x - 0.2, y - 0.06)
                     .L(x - 0.08, y - 0.1)
                     .Q(x - 0.02, y - 0.17, x + 0.06, y - 0.15)
                     .Q(x + 0.09, y - 0.04, x - 0.02, y - 0.03)
                     .Q(x - 0.08, y - 0.03, x - 0.12, y - 0.05)
                     .Z())
              .fill(ink)
              .strokeWidth(c.w(0.5)));
    c.add(c.circle(x + 0.06, y - 0.17, 0.05).fill(ink).strokeWidth(c.w(0.5)));
    // The beak points right from the head. The bg2 dot drawn next is the eye.
    c.add(c.polygon({{x + 0.1, y - 0.19}, {x + 0.16, y - 0.165}, {x + 0.1, y - 0.145}})
              .fill(ink)
              .strokeWidth(c.w(0.4)));
    c.add(c.circle(x + 0.075, y - 0.18, 0.015).fill(c.tc.bg2).stroke(kNoPaint));
    // The two legs end exactly at y, which puts the feet on the given perch point.
    c.add(c.line(x - 0.02, y - 0.03, x - 0.02, y).strokeWidth(c.w(0.5)));
    c.add(c.line(x + 0.02, y - 0.04, x + 0.02, y).strokeWidth(c.w(0.5)));
}

void drawMustard(const Canvas& c)
{
    c.add(c.line(0, 0.6, 0, 0).stroke(c.tc.gold, c.w(1.2)));
    const QPointF crown[] = {{-0.42, -0.05}, {0.42, -0.05}, {0, 0.0}, {-0.22, -0.3}, {0.22, -0.3}, {0, -0.5}};
    for (const QPointF& p : crown)
        c.add(c.circle(p.x(), p.y(), 0.24).fill(c.tc.green));
    // The bird is drawn after the crown, so it sits over the foliage.
    perchedBird(c, 0.44, -0.46);
}

// One palm frond from the crown point (0, -0.3): it leaves the crown `deg` from straight up and droops `bend`
// degrees further the same way (negative bends to the left), about 0.62 long along its curve. A broad
// crescent with its midrib, built pointing up and then turned into place.
void frond(const Canvas& c, double deg, double bend)
{
    // The frond is built pointing up from p0, with its chord tip p2 turned bend degrees. The whole
    // shape is then rotated by deg about the crown point.
    const double py = -0.3, chord = 0.56;
    const double side = bend < 0 ? -1 : 1;
    const QPointF p0(0, py), p1(0, py - 0.3);
    const QPointF p2 = polar(0, py, chord, bend);
    const QPointF dir = (p2 - p0) / chord;
    const QPointF out = QPointF(dir.y(), -dir.x()) * side; // away from the bend
    // For bend 55, p1 lies 0.246 out from the chord, the outer control 0.646 and the inner 0.146.
    // Both controls stay on the same side, so both edges bow one way and the gap between them
    // forms the crescent.
    const QPointF outer = p1 + out * 0.4, inner = p1 - out * 0.1;
    c.add(c.path(PathData(c.s)
                     .M(p0.x(), p0.y())
                     .Q(outer.x(), outer.y(), p2.x(), p2.y())
                     .Q(inner.x(), inner.y(), p0.x(), p0.y())
                     .Z())
              .fill(c.tc.green)
              .rotated(deg, 0, c.u(py)));
    // The midrib's control lies 0.15 out, between the two edge controls, so it runs inside the
    // frond.
    c.add(c.path(PathData(c.s)
                     .M(p0.x(), p0.y())
                     .Q(p1.x() + out.x() * 0.15, p1.y() + out.y() * 0.15, p2.x(), p2.y()))
              .strokeWidth(c.w(0.5))
              .rotated(deg, 0, c.u(py)));
}

void drawPalm(const Canvas& c)
{
    // The trunk tops out at -0.28, just under the crown point at -0.3.
    c.add(c.path(PathData(c.s).M(-0.05, 0.6).Q(0.14, 0.18, 0, -0.28)).stroke(c.tc.gold, c.w(1.6)));
    // The low, outer fronds come first. Each steeper pair is drawn over them, and the near-upright
    // frond is drawn last.
    frond(c, -70, -55);
    frond(c, 70, 55);
    frond(c, -35, -45);
    frond(c, 35, 45);
    frond(c, 0, -30);
    for (const QPointF p : {QPointF(-0.07, -0.2), QPointF(0.07, -0.2), QPointF(0, -0.13)})
        c.add(c.circle(p.x(), p.y(), 0.055).fill(c.tc.gold).strokeWidth(c.w(0.7)));
}

// One tier of the cedar: apex (0, top), base corners (+-hw, base), sides sagging a little so the tier
// spreads like a flat cedar bough rather than a fir's cone.
void tier(const Canvas& c, double top, double base, double hw)
{
    // The sides bow outward through controls 75% of the way down. The base curve's control sits
    // 0.3 h above the base, so the bottom edge arches up.
    const double h = base - top;
    c.add(c.path(PathData(c.s)
                     .M(0, top)
                     .Q(hw * 0.3, top + h * 0.75, hw, base)
                     .Q(0, base - h * 0.3, -hw, base)
                     .Q(-hw * 0.3, top + h * 0.75, 0, top)
                     .Z())
              .fill(c.tc.green));
}

void drawCedar(const Canvas& c)
{
    c.add(c.line(0, 0.6, 0, 0.3).stroke(c.tc.gold, c.w(1.4)));
    // Tiers go from the bottom up; each tier's base lies below the apex of the tier beneath it, so
    // each tier overlaps the one below.
    tier(c, -0.1, 0.42, 0.82);
    tier(c, -0.4, 0.1, 0.64);
    tier(c, -0.72, -0.22, 0.44);
}

void drawPomegranate(const Canvas& c)
{
    c.add(c.circle(0, 0.12, 0.46).fill(c.tc.red));
    c.add(c.polygon({{-0.2, -0.27}, {-0.25, -0.5}, {-0.09, -0.31}}).fill(c.tc.gold).strokeWidth(c.w(0.8)));
    c.add(c.polygon({{-0.1, -0.31}, {-0.07, -0.55}, {0.02, -0.33}}).fill(c.tc.gold).strokeWidth(c.w(0.8)));
    c.add(c.polygon({{0.1, -0.31}, {0.07, -0.55}, {-0.02, -0.33}}).fill(c.tc.gold).strokeWidth(c.w(0.8)));
    c.add(c.polygon({{0.2, -0.27}, {0.25, -0.5}, {0.09, -0.31}}).fill(c.tc.gold).strokeWidth(c.w(0.8)));
    // The cut face is offset right of the fruit's centre; every seed lies inside its 0.22 radius.
    c.add(c.circle(0.14, 0.16, 0.22).fill(c.tc.bg2).strokeWidth(c.w(0.8)));
    const QPointF seeds[] = {{0.06, 0.07}, {0.17, 0.05}, {0.25, 0.13},
                             {0.06, 0.19}, {0.16, 0.18}, {0.13, 0.29}};
    for (const QPointF& p : seeds)
        c.add(c.circle(p.x(), p.y(), 0.035).fill(c.tc.red).strokeWidth(c.w(0.4)));
}

void drawThorns(const Canvas& c)
{
    c.add(c.circle(0, 0.05, 0.5).stroke(c.tc.gold, c.w(1.6)));
    // The same ring is drawn twice: a wide gold band, then a thin dashed ink line on top. The dash
    // lengths are converted by u.
    c.add(c.circle(0, 0.05, 0.5).stroke(c.tc.ink, c.w(0.5)).dashes({c.u(0.12), c.u(0.1)}));
    for (int k = 0; k < 16; ++k) {
        // Here a is in radians, measured from the right. Each thorn ends 0.18 radians further
        // round, at radius 0.66, so all the thorns lean the same way.
        const double a = k * 2 * std::numbers::pi / 16;
        c.add(c.line(0.5 * std::cos(a), 0.05 + 0.5 * std::sin(a), 0.66 * std::cos(a + 0.18),
                     0.05 + 0.66 * std::sin(a + 0.18))
                  .strokeWidth(c.w(0.6)));
    }
}

void blossom(const Canvas& c, double x, double y)
{
    for (int k = 0; k < 5; ++k) {
        // Petal centres are 0.085 out and each petal's half-length is 0.08, so the inner ends stop
        // 0.005 from the centre, under the gold disc.
        const QPointF p = polar(x, y, 0.085, 72 * k);
        c.add(c.ellipse(p.x(), p.y(), 0.05, 0.08, 72 * k).fill(c.tc.bg2).strokeWidth(c.w(0.5)));
    }
    c.add(c.circle(x, y, 0.035).fill(c.tc.gold).strokeWidth(c.w(0.5)));
}

void drawAlmond(const Canvas& c)
{
    c.add(
        c.path(PathData(c.s).M(-0.55, 0.55).C(-0.3, 0.24, 0.1, -0.1, 0.4, -0.5)).stroke(c.tc.gold, c.w(1.3)));
    c.add(c.path(PathData(c.s).M(-0.12, 0.11).Q(0.02, 0.14, 0.16, 0.08)).stroke(c.tc.gold, c.w(0.8)));
    blossom(c, -0.32, 0.28);
    blossom(c, 0.02, -0.04);
    blossom(c, 0.34, -0.44);
    blossom(c, 0.16, 0.08);
}

void drawTreeOfLife(const Canvas& c)
{
    // sx = 0 gives a straight root down to (0, 0.68); -1 and 1 curve outward to either side.
    for (double sx : {-1.0, 0.0, 1.0})
        c.add(
            c.path(PathData(c.s).M(0, 0.42).Q(sx * 0.1, 0.62, sx * 0.34, 0.68)).stroke(c.tc.gold, c.w(1.2)));
    c.add(c.line(0, 0.5, 0, -0.1).stroke(c.tc.gold, c.w(1.8)));
    const struct {
        double x, y, r;
    } crown[] = {{-0.19, -0.02, 0.22}, {0.19, -0.02, 0.22}, {-0.3, -0.38, 0.24},
                 {0.3, -0.38, 0.24},   {0, -0.55, 0.22},    {0, -0.22, 0.3}};
    for (const auto& d : crown)
        c.add(c.circle(d.x, d.y, d.r).fill(c.tc.green));
    const QPointF fruits[] = {{-0.34, -0.4},  {0.34, -0.4},  {0, -0.6},
                              {-0.18, -0.06}, {0.18, -0.06}, {0, -0.28}};
    for (const QPointF& p : fruits)
        c.add(c.circle(p.x(), p.y(), 0.05).fill(c.tc.gold).strokeWidth(c.w(0.6)));
}

// A flame standing on (x, bottom), `h` tall, leaning `lean` degrees: the prayer-hour flame's teardrop, made
// slimmer so five of them can stand side by side.
void flame(const Canvas& c, double x, double bottom, double h, double lean)
{
    const double top = bottom - h;
    // The teardrop is two mirrored cubics from the tip down to the base. The lean turns it about
    // (x, bottom), converted by u.
    c.add(c.path(PathData(c.s)
                     .M(x, top)
                     .C(x + 0.19 * h, top + 0.35 * h, x + 0.165 * h, bottom - 0.05 * h, x, bottom)
                     .C(x - 0.165 * h, bottom - 0.05 * h, x - 0.19 * h, top + 0.35 * h, x, top)
                     .Z())
              .fill(c.tc.gold)
              .stroke(c.tc.red)
              .rotated(lean, c.u(x), c.u(bottom)));
}

void drawBurningBush(const Canvas& c)
{
    // The outer, shorter flames come first and the tallest, centre flame last. The bush circles,
    // drawn after, cover the flame bases between y 0.24 and 0.3.
    flame(c, -0.4, 0.3, 0.66, -14);
    flame(c, 0.4, 0.3, 0.66, 14);
    flame(c, -0.2, 0.26, 0.84, -6);
    flame(c, 0.2, 0.26, 0.84, 6);
    flame(c, 0, 0.24, 1.0, 0);
    const QPointF bush[] = {{-0.44, 0.38}, {0.44, 0.38}, {-0.22, 0.32}, {0.22, 0.32}, {0, 0.38}};
    for (const QPointF& p : bush)
        c.add(c.circle(p.x(), p.y(), 0.2).fill(c.tc.green));
}

// Each entry pairs a kind name with its draw function; the span returns them in this order.
constexpr IllustrationKind kPlants[] = {
    {"vine", drawVine},
    {"olive", drawOlive},
    {"wheat", drawWheat},
    {"fig", drawFig},
    {"lily", drawLily},
    {"mustard", drawMustard},
    {"palm", drawPalm},
    {"cedar", drawCedar},
    {"pomegranate", drawPomegranate},
    {"thorns", drawThorns},
    {"almond", drawAlmond},
    {"treeoflife", drawTreeOfLife},
    {"burningbush", drawBurningBush},
};

} // namespace

// The array has static storage, so the returned span stays valid for the life of the program.
std::span<const IllustrationKind> plantIllustrations()
{
    return kPlants;
}

} // namespace hl::art
