/*
 * Draws the animal pack of illustrations. Each draw function paints one picture into a Canvas
 * whose coordinate 1 is the unit size, y down, mostly within -1 to 1 of the centre. Shapes are
 * added back to front, so later parts cover earlier ones, and many pictures rely on this to tuck
 * ears, legs and tail roots under a body whose fill hides their ends. Strokes take the group's ink
 * outline and width from addIllustration unless a call overrides them, and several same-paint
 * shapes are merged into one PathData to make a single node. kAnimals maps each name to its
 * function, and animalIllustrations exposes the table as a span.
 */
#include "dial/illustrations/illustration_kit.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace hl::art {

namespace {


// An eye: an ink disc; from radius 0.05 up it gets a glint, so a large eye does not read as a hole.
void eye(const Canvas& c, double x, double y, double r = 0.045)
{
    // The glint sits up and to the left by 0.35 r, in bg2, with a fixed radius of 0.015; the
    // default 0.045 eye gets none.
    c.add(c.circle(x, y, r).fill(c.tc.ink).stroke(kNoPaint));
    if (r >= 0.05) c.add(c.circle(x - 0.35 * r, y - 0.35 * r, 0.015).fill(c.tc.bg2).stroke(kNoPaint));
}

void eyePair(const Canvas& c, double dx, double y, double r = 0.045)
{
    eye(c, -dx, y, r);
    eye(c, dx, y, r);
}

// Two ellipses mirrored about the upright axis; `tilt` is the right one's turn, the left one turns the other
// way.
void ellipsePair(const Canvas& c, double x, double y, double rx, double ry, double tilt, const QString& fill)
{
    c.add(c.ellipse(-x, y, rx, ry, -tilt).fill(fill));
    c.add(c.ellipse(x, y, rx, ry, tilt).fill(fill));
}

// A whole circle as a subpath, so many small discs of one paint can share a single path.
void circleTo(PathData& d, double cx, double cy, double r)
{
    // Two half-circle arcs go from the left point to the right and back, because an arc whose end
    // equals its start draws nothing in SVG-style path data. Z then closes the subpath.
    d.M(cx - r, cy).A(r, r, 0, false, true, cx + r, cy).A(r, r, 0, false, true, cx - r, cy).Z();
}

void drawLamb(const Canvas& c)
{
    // The fleece is the union of eight puffs: their outlines first, twice the width, then their fill over it,
    // so only the scalloped rim shows (at 0.7 o) and no circle cuts across the wool.
    struct Puff {
        double x, y, r;
    };
    // Puffs of radius 0.32 to 0.36 sit on an oval about ±0.7 across and ±0.55 high, each
    // overlapping its neighbours so their union reads as one fleece.
    static constexpr Puff kPuffs[] = {{-0.5, -0.42, 0.34}, {0, -0.55, 0.36},  {0.5, -0.42, 0.34},
                                      {-0.7, 0, 0.33},     {0.7, 0, 0.33},    {-0.45, 0.42, 0.34},
                                      {0.1, 0.55, 0.32},   {0.55, 0.42, 0.34}};
    PathData fleece(c.s);
    for (const Puff& p : kPuffs)
        circleTo(fleece, p.x, p.y, p.r);
    c.add(c.path(fleece).strokeWidth(c.w(1.4)));
    // The same path again, filled and unstroked: each puff's fill covers the inner half of its own
    // wide stroke and any neighbour's stroke crossing inside it.
    c.add(c.path(fleece).fill(c.tc.face).stroke(kNoPaint));
    // The ears go in before the face, so they hang from under it instead of being pasted on.
    ellipsePair(c, 0.46, 0.06, 0.16, 0.26, -20, c.tc.bg2);
    c.add(c.ellipse(0, 0.06, 0.42, 0.46).fill(c.tc.bg2));
    // Two curls of wool on the forehead: one turn and a half each, winding in to the middle.
    PathData curls(c.s);
    // For k = 1 the curl starts at x 0.04, arcs to 0.24, back to 0.10, then on to 0.16, each arc
    // smaller than the last. k = -1 mirrors it, with the sweep flag flipping on the sign of k.
    for (double k : {-1.0, 1.0}) {
        const double x = k * 0.14;
        curls.M(x - k * 0.1, -0.3)
            .A(0.1, 0.1, 0, false, k > 0, x + k * 0.1, -0.3)
            .A(0.07, 0.07, 0, false, k > 0, x - k * 0.04, -0.3)
            .A(0.04, 0.04, 0, false, k > 0, x + k * 0.02, -0.3);
    }
    c.add(c.path(curls).fill(c.tc.face).strokeWidth(c.w(0.7)));
    eyePair(c, 0.15, 0, 0.05);
    // The nose is a small downward triangle whose tip at y 0.19 is where the mouth stroke starts.
    c.add(c.polygon({{-0.06, 0.13}, {0.06, 0.13}, {0, 0.19}}).fill(c.tc.ink).strokeWidth(c.w(0.6)));
    PathData smile(c.s);
    // A short stroke runs down from the nose tip to (0, 0.24); then two quadratic halves both end
    // at that point, making a W-shaped mouth.
    smile.M(0, 0.19).V(0.24).M(-0.1, 0.23).Q(-0.05, 0.29, 0, 0.24).Q(0.05, 0.29, 0.1, 0.23);
    c.add(c.path(smile).strokeWidth(c.w(0.6)));
}

void drawDove(const Canvas& c)
{
    // The tail fans out in three feathers: a bg2 fan with rounded tips and two lines between them.
    PathData tail(c.s);
    // The fan's root is at the body's rear near x -0.42; its three rounded tips are the quadratic
    // bumps between x -0.88 and -0.96.
    tail.M(-0.42, 0.08)
        .L(-0.82, -0.06)
        .Q(-0.94, -0.04, -0.88, 0.06)
        .Q(-0.96, 0.14, -0.88, 0.22)
        .Q(-0.94, 0.32, -0.82, 0.34)
        .L(-0.42, 0.22)
        .Z();
    c.add(c.path(tail).fill(c.tc.bg2));
    PathData tailLines(c.s);
    tailLines.M(-0.5, 0.12).L(-0.88, 0.06).M(-0.5, 0.18).L(-0.88, 0.22);
    c.add(c.path(tailLines).strokeWidth(c.w(0.5)));
    PathData body(c.s);
    body.M(-0.6, 0.14)
        .C(-0.3, 0.02, 0.1, -0.1, 0.5, -0.12)
        .C(0.72, 0.02, 0.56, 0.3, 0.22, 0.32)
        .C(-0.1, 0.34, -0.4, 0.24, -0.6, 0.14)
        .Z();
    // The body goes in after the tail so its fill covers the fan's root and the inner ends of the
    // tail lines.
    c.add(c.path(body).fill(c.tc.bg2));
    PathData wing(c.s);
    wing.M(0.3, -0.04)
        .C(0.28, -0.42, 0.02, -0.66, -0.4, -0.76)
        .Q(-0.46, -0.62, -0.32, -0.58)
        .Q(-0.44, -0.44, -0.3, -0.4)
        .Q(-0.4, -0.24, -0.24, -0.22)
        .Q(-0.3, -0.02, -0.1, 0.02)
        .Q(0.1, 0.02, 0.3, -0.04)
        .Z();
    // The wing is face colour over the bg2 body. Its lower edge is the scalloped run of quadratic
    // curves back to the shoulder.
    c.add(c.path(wing).fill(c.tc.face));
    c.add(c.circle(0.62, -0.22, 0.17).fill(c.tc.bg2));
    PathData stem(c.s);
    // The sprig runs from the beak out to x 1.34, past the ±1 box. At illustrationPicture's unit
    // of 196 that is about 263 units from the centre, beyond its 250-unit half square, so that
    // picture is widened for the dove.
    stem.M(0.86, -0.2).Q(1.06, -0.12, 1.34, -0.07);
    c.add(c.path(stem).stroke(c.tc.green, c.w(0.8)));
    for (auto [x, y] : {std::pair{1.18, -0.02}, std::pair{1.28, -0.12}})
        c.add(c.ellipse(x, y, 0.07, 0.035, -30).fill(c.tc.green).strokeWidth(c.w(0.5)));
    // The beak goes on after the head so it overlaps the head's edge. The 0.045 eye that follows
    // gets no glint.
    c.add(c.polygon({{0.76, -0.29}, {0.93, -0.21}, {0.76, -0.14}}).fill(c.tc.gold));
    eye(c, 0.65, -0.25, 0.045);
}

void drawLion(const Canvas& c)
{
    // Twelve pointed tufts, one every 30°, wide enough at the face to close into one ring.
    constexpr double kDeg = std::numbers::pi / 180;
    // Converts polar to Cartesian with degrees measured from straight up, clockwise, y down;
    // at(0.95, 90) is (0.95, 0).
    auto at = [](double r, double deg) {
        return std::pair{r * std::sin(deg * kDeg), -r * std::cos(deg * kDeg)};
    };
    PathData mane(c.s);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 30.0;
        // A tuft's base spans a±16 degrees at radius 0.5 and its tip sits at 0.95. Tuft 0 covers
        // -16 to 16 and tuft 1 covers 14 to 46, so neighbours overlap by 2 degrees.
        const auto [x0, y0] = at(0.5, a - 16);
        const auto [c1x, c1y] = at(0.76, a - 18);
        const auto [c2x, c2y] = at(0.88, a - 8);
        const auto [tx, ty] = at(0.95, a);
        const auto [c3x, c3y] = at(0.88, a + 8);
        const auto [c4x, c4y] = at(0.76, a + 18);
        const auto [x1, y1] = at(0.5, a + 16);
        mane.M(x0, y0).C(c1x, c1y, c2x, c2y, tx, ty).C(c3x, c3y, c4x, c4y, x1, y1).Z();
    }
    c.add(c.path(mane).fill(c.tc.gold));
    // The face disc of radius 0.6 covers every tuft base at 0.5, so only the points show around
    // it.
    c.add(c.circle(0, 0, 0.6).fill(c.tc.face));
    // The ears go on after the face so they overlap its upper edge.
    for (double k : {-1.0, 1.0})
        c.add(c.circle(k * 0.42, -0.45, 0.13).fill(c.tc.gold));
    // At 0.055 these eyes are large enough to get a glint.
    eyePair(c, 0.22, -0.1, 0.055);
    c.add(c.polygon({{-0.11, 0.09}, {0.11, 0.09}, {0, 0.2}}).fill(c.tc.ink));
    PathData mouth(c.s);
    mouth.M(0, 0.2).V(0.28).M(-0.16, 0.31).Q(-0.07, 0.37, 0, 0.28).Q(0.07, 0.37, 0.16, 0.31);
    c.add(c.path(mouth).strokeWidth(c.w(0.6)));
    PathData whiskers(c.s);
    for (double k : {-1.0, 1.0})
        whiskers.M(k * 0.22, 0.22).L(k * 0.47, 0.17).M(k * 0.22, 0.28).L(k * 0.46, 0.33);
    c.add(c.path(whiskers).strokeWidth(c.w(0.5)));
}

void drawFish(const Canvas& c)
{
    PathData tail(c.s);
    tail.M(-0.42, 0)
        .Q(-0.62, -0.22, -0.9, -0.36)
        .Q(-0.76, -0.14, -0.74, 0)
        .Q(-0.76, 0.14, -0.9, 0.36)
        .Q(-0.62, 0.22, -0.42, 0)
        .Z();
    // The tail and dorsal fin go in before the body so its fill hides their roots. The tail's
    // notch is the point at x -0.74.
    c.add(c.path(tail).fill(c.tc.gold));
    PathData fin(c.s);
    fin.M(-0.15, -0.3).Q(-0.05, -0.56, 0.12, -0.6).Q(0.22, -0.48, 0.34, -0.36).Z();
    c.add(c.path(fin).fill(c.tc.gold));
    PathData body(c.s);
    body.M(-0.58, 0).C(-0.28, -0.42, 0.5, -0.5, 0.86, -0.02).C(0.5, 0.44, -0.28, 0.4, -0.58, 0).Z();
    c.add(c.path(body).fill(c.tc.face));
    PathData lines(c.s);
    // One gill curve near the head, then three small arcs bowing left as scales, all in one path.
    lines.M(0.42, -0.27).Q(0.3, 0, 0.42, 0.25);
    for (double x : {-0.2, 0.0, 0.2})
        lines.M(x, -0.1).Q(x - 0.1, 0, x, 0.1);
    c.add(c.path(lines).strokeWidth(c.w(0.6)));
    // The eye is a bg2 ring with an ink pupil of half its radius on the same centre.
    c.add(c.circle(0.6, -0.06, 0.06).fill(c.tc.bg2).strokeWidth(c.w(0.5)));
    c.add(c.circle(0.6, -0.06, 0.03).fill(c.tc.ink).stroke(kNoPaint));
}

void drawEagle(const Canvas& c)
{
    PathData body(c.s);
    body.M(-0.25, -0.02)
        .C(-0.6, 0, -0.85, 0.3, -0.82, 0.72)
        .Q(-0.62, 0.6, -0.45, 0.74)
        .Q(-0.25, 0.62, -0.05, 0.75)
        .Q(0.15, 0.62, 0.36, 0.72)
        .C(0.5, 0.45, 0.5, 0.15, 0.38, -0.02)
        .Z();
    // The gold body is the back and folded wing; its bottom edge is a row of four scallops from x
    // -0.82 to 0.36.
    c.add(c.path(body).fill(c.tc.gold));
    // Three rows of feather tips, scalloped like the wing's lower edge.
    PathData feathers(c.s);
    // Three rows of scallops, each 0.24 wide per bump, with the middle row shifted left and longer
    // by one bump.
    feathers.M(-0.52, 0.26).Q(-0.4, 0.36, -0.28, 0.26).Q(-0.16, 0.36, -0.04, 0.26).Q(0.08, 0.36, 0.2, 0.26);
    feathers.M(-0.66, 0.44)
        .Q(-0.54, 0.54, -0.42, 0.44)
        .Q(-0.3, 0.54, -0.18, 0.44)
        .Q(-0.06, 0.54, 0.06, 0.44)
        .Q(0.18, 0.54, 0.3, 0.44);
    feathers.M(-0.58, 0.62).Q(-0.46, 0.7, -0.34, 0.62).Q(-0.22, 0.7, -0.1, 0.62).Q(0.02, 0.7, 0.14, 0.62);
    c.add(c.path(feathers).strokeWidth(c.w(0.6)));
    // The white head ends in three pointed neck feathers over the shoulders.
    PathData head(c.s);
    head.M(0.38, 0.04)
        .C(0.5, -0.1, 0.48, -0.2, 0.5, -0.3)
        .C(0.52, -0.48, 0.35, -0.62, 0.08, -0.62)
        .C(-0.2, -0.62, -0.36, -0.42, -0.34, -0.18)
        .C(-0.33, -0.08, -0.3, -0.02, -0.26, 0.02)
        .Q(-0.18, 0.02, -0.14, 0.14)
        .Q(-0.06, 0.04, 0.04, 0.06)
        .Q(0.1, 0.06, 0.12, 0.16)
        .Q(0.18, 0.06, 0.28, 0.07)
        .Q(0.34, 0.07, 0.38, 0.04)
        .Z();
    // The head goes on after the body so it covers the shoulders. The neck strokes that follow run
    // upward from near its three lower points.
    c.add(c.path(head).fill(c.tc.bg2));
    PathData neck(c.s);
    neck.M(-0.14, 0.12)
        .Q(-0.16, 0.02, -0.22, -0.06)
        .M(0.12, 0.14)
        .Q(0.1, 0.04, 0.04, -0.04)
        .M(0.3, 0.05)
        .Q(0.28, -0.02, 0.24, -0.06);
    c.add(c.path(neck).strokeWidth(c.w(0.6)));
    PathData brow(c.s);
    brow.M(0.02, -0.44).Q(0.2, -0.47, 0.38, -0.38);
    c.add(c.path(brow));
    eye(c, 0.16, -0.34, 0.05);
    PathData beak(c.s);
    // The beak's hooked tip curls down to (0.84, -0.08). It is added last so it lies over the
    // head.
    beak.M(0.42, -0.45)
        .C(0.64, -0.52, 0.9, -0.44, 0.9, -0.2)
        .Q(0.9, -0.1, 0.84, -0.08)
        .Q(0.84, -0.18, 0.74, -0.2)
        .L(0.44, -0.2)
        .Q(0.38, -0.32, 0.42, -0.45)
        .Z();
    c.add(c.path(beak).fill(c.tc.gold));
}

void drawDeer(const Canvas& c)
{
    PathData antlers(c.s);
    // Per side: a main beam from the top of the head out to (±0.72, -0.76), one tine starting near
    // its first bend, and one from (±0.5, -0.52) where the beam's two curves join.
    for (double k : {-1.0, 1.0}) {
        antlers.M(k * 0.13, -0.35).Q(k * 0.32, -0.45, k * 0.5, -0.52).Q(k * 0.66, -0.58, k * 0.72, -0.76);
        antlers.M(k * 0.28, -0.45).Q(k * 0.22, -0.58, k * 0.26, -0.72);
        antlers.M(k * 0.5, -0.52).Q(k * 0.48, -0.66, k * 0.54, -0.8);
    }
    c.add(c.path(antlers).strokeWidth(c.w(0.9)));
    // The ears go in before the head so they tuck under it.
    ellipsePair(c, 0.42, -0.18, 0.13, 0.22, 25, c.tc.face);
    PathData head(c.s);
    head.M(0, -0.38)
        .C(0.22, -0.38, 0.32, -0.3, 0.3, -0.1)
        .C(0.28, 0.08, 0.18, 0.2, 0.16, 0.34)
        .C(0.15, 0.44, 0.08, 0.46, 0, 0.46)
        .C(-0.08, 0.46, -0.15, 0.44, -0.16, 0.34)
        .C(-0.18, 0.2, -0.28, 0.08, -0.3, -0.1)
        .C(-0.32, -0.3, -0.22, -0.38, 0, -0.38)
        .Z();
    c.add(c.path(head).fill(c.tc.face));
    eyePair(c, 0.16, -0.06, 0.05);
    // The nose is an unstroked ink oval at the tip of the muzzle.
    c.add(c.ellipse(0, 0.32, 0.11, 0.08).fill(c.tc.ink).stroke(kNoPaint));
}

void drawOx(const Canvas& c)
{
    PathData horns(c.s);
    for (double k : {-1.0, 1.0})
        horns.M(k * 0.24, -0.34)
            .C(k * 0.5, -0.36, k * 0.68, -0.44, k * 0.7, -0.64)
            .Q(k * 0.71, -0.72, k * 0.64, -0.78);
    // The horns are stroke only, since the group has no fill, in gold at 1.3 times the usual
    // width.
    c.add(c.path(horns).stroke(c.tc.gold, c.w(1.3)));
    ellipsePair(c, 0.42, -0.12, 0.15, 0.1, 20, c.tc.face);
    PathData head(c.s);
    // The head narrows to a point at (0, 0.36); the muzzle drawn next reaches 0.22 + 0.17 = 0.39
    // and covers that point.
    head.M(0, -0.4)
        .C(0.2, -0.41, 0.33, -0.38, 0.34, -0.2)
        .C(0.35, 0, 0.3, 0.12, 0.24, 0.2)
        .L(0, 0.36)
        .L(-0.24, 0.2)
        .C(-0.3, 0.12, -0.35, 0, -0.34, -0.2)
        .C(-0.33, -0.38, -0.2, -0.41, 0, -0.4)
        .Z();
    c.add(c.path(head).fill(c.tc.face));
    c.add(c.ellipse(0, 0.22, 0.26, 0.17).fill(c.tc.bg2));
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.1, 0.22, 0.035, 0.05).fill(c.tc.ink).stroke(kNoPaint));
    // Default-size eyes, so no glint.
    eyePair(c, 0.17, -0.1);
}

void drawDonkey(const Canvas& c)
{
    ellipsePair(c, 0.22, -0.5, 0.12, 0.32, 12, c.tc.face);
    // The inner ear strips use the same x and tilt sign as ellipsePair's mirroring (the left one
    // at -0.22 turned -12), so each lies inside its own ear.
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.22, -0.48, 0.05, 0.22, k * 12).fill(c.tc.inkDim).stroke(kNoPaint));
    PathData head(c.s);
    head.M(0, -0.32)
        .C(0.2, -0.33, 0.28, -0.22, 0.28, -0.05)
        .C(0.28, 0.1, 0.22, 0.2, 0.2, 0.3)
        .L(0, 0.4)
        .L(-0.2, 0.3)
        .C(-0.22, 0.2, -0.28, 0.1, -0.28, -0.05)
        .C(-0.28, -0.22, -0.2, -0.33, 0, -0.32)
        .Z();
    c.add(c.path(head).fill(c.tc.face));
    // The muzzle reaches down to 0.47, covering the chin point at 0.4.
    c.add(c.ellipse(0, 0.32, 0.2, 0.15).fill(c.tc.bg2));
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.08, 0.32, 0.03, 0.045).fill(c.tc.ink).stroke(kNoPaint));
    eyePair(c, 0.15, -0.06);
}

void drawRooster(const Canvas& c)
{
    // Three open tail curves, ink, gold, ink, each starting just inside where the body will be and
    // arching back to the left.
    PathData f1(c.s), f2(c.s), f3(c.s);
    f1.M(-0.3, 0.05).C(-0.35, -0.5, -0.7, -0.72, -0.84, -0.44);
    f2.M(-0.32, 0.1).C(-0.45, -0.38, -0.8, -0.46, -0.9, -0.14);
    f3.M(-0.34, 0.16).C(-0.5, -0.12, -0.82, -0.14, -0.84, 0.16);
    c.add(c.path(f1).strokeWidth(c.w(1.3)));
    c.add(c.path(f2).stroke(c.tc.gold, c.w(1.3)));
    c.add(c.path(f3).strokeWidth(c.w(1.3)));
    PathData legs(c.s);
    // The legs start at y 0.56, above the body's bottom at 0.18 + 0.42 = 0.60, so the body drawn
    // next hides their tops. Each ends in a short toe bar.
    for (double x : {-0.08, 0.1})
        legs.M(x, 0.56).V(0.72).M(x - 0.02, 0.72).H(x + 0.1);
    c.add(c.path(legs).stroke(c.tc.gold));
    c.add(c.ellipse(-0.02, 0.18, 0.5, 0.42).fill(c.tc.face));
    PathData wing(c.s);
    wing.M(-0.3, 0.12).C(-0.1, -0.02, 0.22, 0.02, 0.28, 0.18).C(0.2, 0.38, -0.1, 0.4, -0.3, 0.12).Z();
    c.add(c.path(wing).fill(c.tc.bg2));
    c.add(c.circle(0.34, -0.22, 0.24).fill(c.tc.face));
    // The comb's three circles sit on the crown (the head's top is at -0.46) and are drawn over
    // the head's edge.
    for (auto [x, y] : {std::pair{0.22, -0.44}, std::pair{0.34, -0.48}, std::pair{0.46, -0.44}})
        c.add(c.circle(x, y, 0.1).fill(c.tc.red).strokeWidth(c.w(0.6)));
    c.add(c.polygon({{0.56, -0.28}, {0.74, -0.21}, {0.56, -0.14}}).fill(c.tc.gold));
    PathData wattle(c.s);
    wattle.M(0.5, -0.1).C(0.44, 0.06, 0.6, 0.06, 0.58, -0.1).Z();
    c.add(c.path(wattle).fill(c.tc.red).strokeWidth(c.w(0.6)));
    eye(c, 0.4, -0.26);
}

void drawCamel(const Canvas& c)
{
    PathData body(c.s);
    // One closed outline holds the body, both humps (tops at x -0.32 and 0.14, dip at -0.08), the
    // neck and the head, which ends at the muzzle near x 0.9.
    body.M(-0.54, 0.17)
        .C(-0.68, 0.16, -0.72, 0, -0.66, -0.1)
        .C(-0.6, -0.3, -0.5, -0.44, -0.32, -0.44)
        .C(-0.18, -0.44, -0.12, -0.3, -0.08, -0.22)
        .C(-0.04, -0.3, 0.02, -0.44, 0.14, -0.44)
        .C(0.3, -0.44, 0.34, -0.24, 0.38, -0.14)
        .C(0.44, -0.02, 0.54, -0.02, 0.6, -0.2)
        .C(0.62, -0.34, 0.64, -0.44, 0.74, -0.45)
        .C(0.82, -0.46, 0.9, -0.42, 0.9, -0.34)
        .C(0.9, -0.28, 0.82, -0.28, 0.74, -0.28)
        .C(0.7, -0.12, 0.66, 0.1, 0.42, 0.17)
        .Z();
    c.add(c.path(body).fill(c.tc.face));
    PathData legs(c.s);
    // The legs start at y 0.16, just above the flat underside at 0.17, and all four lie between
    // its ends at x -0.54 and 0.42.
    for (double x : {-0.5, -0.18, 0.12, 0.32})
        legs.M(x, 0.16).V(0.42);
    c.add(c.path(legs).strokeWidth(c.w(1.4)));
    c.add(c.ellipse(0.68, -0.48, 0.035, 0.06, -30).fill(c.tc.face).strokeWidth(c.w(0.6)));
    eye(c, 0.78, -0.38, 0.035);
}

void drawSerpent(const Canvas& c)
{
    PathData body(c.s);
    body.M(-0.72, 0.5)
        .C(-0.35, 0.6, 0.35, 0.55, 0.3, 0.22)
        .C(0.25, -0.05, -0.4, 0.05, -0.38, -0.2)
        .C(-0.36, -0.45, 0, -0.55, 0.28, -0.52);
    // The same open curve is stroked twice: wide ink at 0.3, then gold at 0.2 on top, leaving an
    // ink edge of 0.05 on each side of a gold body.
    c.add(c.path(body).strokeWidth(c.u(0.3)));
    c.add(c.path(body).stroke(c.tc.gold, c.u(0.2)));
    PathData scales(c.s);
    for (auto [x, y] : {std::pair{-0.4, 0.545}, std::pair{0.214, 0.417}, std::pair{-0.066, 0.002},
                        std::pair{-0.308, -0.36}})
        circleTo(scales, x, y, 0.03);
    // Four small ink dots share one path and are drawn at half opacity over the gold.
    c.add(c.path(scales).fill(c.tc.ink).stroke(kNoPaint).withOpacity(0.5));
    PathData tongue(c.s);
    // The tongue is a stem to (0.6, -0.66) that forks there into two prongs.
    tongue.M(0.48, -0.6).L(0.6, -0.66).L(0.68, -0.64).M(0.6, -0.66).L(0.65, -0.74);
    c.add(c.path(tongue).stroke(c.tc.red, c.w(0.6)));
    // The head goes on after the tongue and over the body's end at (0.28, -0.52), hiding both
    // roots.
    c.add(c.ellipse(0.34, -0.54, 0.16, 0.12, -20).fill(c.tc.gold));
    eye(c, 0.38, -0.58, 0.035);
}

void drawWhale(const Canvas& c)
{
    PathData body(c.s);
    // The outline carries the flukes on the right: the tail narrows near x 0.58, and the fluke
    // points are at (0.6, -0.52) and (0.94, -0.44).
    body.M(-0.86, 0.02)
        .C(-0.88, -0.28, -0.55, -0.38, -0.15, -0.32)
        .C(0.25, -0.26, 0.45, -0.14, 0.58, -0.2)
        .Q(0.64, -0.3, 0.6, -0.52)
        .Q(0.72, -0.42, 0.77, -0.34)
        .Q(0.84, -0.44, 0.94, -0.44)
        .Q(0.86, -0.2, 0.68, -0.06)
        .C(0.5, 0.2, 0.1, 0.34, -0.2, 0.32)
        .C(-0.6, 0.34, -0.84, 0.25, -0.86, 0.02)
        .Z();
    c.add(c.path(body).fill(c.tc.face));
    PathData belly(c.s);
    belly.M(-0.64, 0.16).Q(-0.3, 0.26, 0.06, 0.2).M(-0.54, 0.23).Q(-0.28, 0.31, -0.02, 0.27);
    c.add(c.path(belly).strokeWidth(c.w(0.5)));
    PathData flipper(c.s);
    flipper.M(-0.3, 0.16)
        .C(-0.3, 0.34, -0.14, 0.45, -0.02, 0.45)
        .C(-0.06, 0.32, -0.12, 0.2, -0.2, 0.12)
        .Q(-0.28, 0.08, -0.3, 0.16)
        .Z();
    // The bg2 flipper is drawn over the body and the belly grooves.
    c.add(c.path(flipper).fill(c.tc.bg2));
    PathData spout(c.s);
    // The spout is two curves from the blowhole near (-0.45, -0.38), arching out to the left and
    // to the right.
    spout.M(-0.46, -0.38)
        .C(-0.48, -0.6, -0.62, -0.66, -0.72, -0.62)
        .M(-0.44, -0.38)
        .C(-0.42, -0.6, -0.28, -0.66, -0.18, -0.62);
    c.add(c.path(spout).stroke(c.tc.gold));
    eye(c, -0.58, -0.04);
    PathData mouth(c.s);
    mouth.M(-0.85, 0.06).Q(-0.7, 0.11, -0.52, 0.07);
    c.add(c.path(mouth).strokeWidth(c.w(0.6)));
}

void drawRam(const Canvas& c)
{
    PathData horns(c.s);
    // Each horn rises from the crown, sweeps out to x ±0.78, then spirals back in to (±0.64,
    // -0.18); the stroke is gold at 1.4 times the usual width.
    for (double k : {-1.0, 1.0})
        horns.M(k * 0.14, -0.36)
            .C(k * 0.4, -0.62, k * 0.82, -0.5, k * 0.78, -0.2)
            .C(k * 0.75, 0.05, k * 0.45, 0.05, k * 0.45, -0.16)
            .C(k * 0.45, -0.3, k * 0.64, -0.3, k * 0.64, -0.18);
    c.add(c.path(horns).stroke(c.tc.gold, c.w(1.4)));
    // Flat ears go in before the head so they tuck under it.
    ellipsePair(c, 0.4, 0.02, 0.16, 0.09, 15, c.tc.face);
    PathData head(c.s);
    head.M(0, -0.4)
        .C(0.18, -0.4, 0.28, -0.3, 0.27, -0.12)
        .C(0.26, 0.08, 0.18, 0.3, 0.14, 0.42)
        .C(0.1, 0.52, -0.1, 0.52, -0.14, 0.42)
        .C(-0.18, 0.3, -0.26, 0.08, -0.27, -0.12)
        .C(-0.28, -0.3, -0.18, -0.4, 0, -0.4)
        .Z();
    c.add(c.path(head).fill(c.tc.face));
    PathData curl(c.s);
    // The forehead curl is one small loop, drawn thinner.
    curl.M(-0.08, -0.24).C(-0.1, -0.36, 0.08, -0.38, 0.07, -0.27).C(0.06, -0.2, -0.03, -0.21, -0.02, -0.27);
    c.add(c.path(curl).strokeWidth(c.w(0.6)));
    eyePair(c, 0.14, -0.05);
    c.add(c.polygon({{-0.07, 0.36}, {0.07, 0.36}, {0, 0.43}}).fill(c.tc.ink));
}

void drawHorse(const Canvas& c)
{
    PathData legs(c.s);
    // The legs go in first, from y 0.1, so the body's fill hides them above its belly line at
    // 0.17.
    for (double x : {-0.04, 0.08, 0.4, 0.52})
        legs.M(x, 0.1).V(0.46);
    c.add(c.path(legs).strokeWidth(c.w(1.5)));
    PathData body(c.s);
    // One outline for body, neck and head, facing left: the muzzle is near (-0.88, -0.2) and the
    // neck's crest ends at the ear around (-0.48, -0.64).
    body.M(0.04, -0.2)
        .C(0.22, -0.24, 0.45, -0.24, 0.6, -0.18)
        .C(0.76, -0.12, 0.76, 0.14, 0.6, 0.17)
        .L(0.02, 0.17)
        .C(-0.12, 0.16, -0.18, 0.08, -0.2, -0.02)
        .C(-0.24, -0.16, -0.3, -0.28, -0.38, -0.34)
        .C(-0.44, -0.26, -0.52, -0.22, -0.6, -0.2)
        .C(-0.68, -0.18, -0.72, -0.12, -0.8, -0.12)
        .C(-0.9, -0.12, -0.92, -0.24, -0.86, -0.3)
        .L(-0.62, -0.58)
        .C(-0.58, -0.64, -0.52, -0.66, -0.48, -0.64)
        .C(-0.3, -0.56, -0.12, -0.26, 0.04, -0.2)
        .Z();
    c.add(c.path(body).fill(c.tc.face));
    c.add(c.polygon({{-0.55, -0.63}, {-0.52, -0.8}, {-0.45, -0.64}}).fill(c.tc.face));
    PathData mane(c.s);
    // The mane's front edge reuses the body's last curve, ending at (0.06, -0.2) instead of (0.04,
    // -0.2), and returns through four scallops to the ear.
    mane.M(-0.48, -0.64)
        .C(-0.3, -0.56, -0.12, -0.26, 0.06, -0.2)
        .Q(0.02, -0.32, -0.08, -0.34)
        .Q(-0.1, -0.46, -0.22, -0.5)
        .Q(-0.26, -0.62, -0.38, -0.66)
        .Q(-0.42, -0.72, -0.48, -0.64)
        .Z();
    c.add(c.path(mane).fill(c.tc.gold));
    PathData tail(c.s);
    tail.M(0.66, -0.15).C(0.86, -0.12, 0.9, 0.14, 0.86, 0.38).C(0.78, 0.26, 0.7, 0.12, 0.7, 0).Z();
    c.add(c.path(tail).fill(c.tc.gold));
    eye(c, -0.6, -0.46, 0.04);
    // The nostril is a tiny ink dot at the muzzle tip.
    c.add(c.ellipse(-0.84, -0.22, 0.025, 0.02).fill(c.tc.ink).stroke(kNoPaint));
}

void drawGoat(const Canvas& c)
{
    PathData horns(c.s);
    for (double k : {-1.0, 1.0})
        horns.M(k * 0.1, -0.34).C(k * 0.12, -0.6, k * 0.35, -0.78, k * 0.55, -0.66);
    c.add(c.path(horns).stroke(c.tc.gold, c.w(1.2)));
    ellipsePair(c, 0.4, -0.06, 0.18, 0.08, 15, c.tc.face);
    PathData head(c.s);
    head.M(0, -0.38)
        .C(0.16, -0.38, 0.25, -0.3, 0.25, -0.12)
        .C(0.25, 0.08, 0.18, 0.25, 0.14, 0.36)
        .C(0.1, 0.46, -0.1, 0.46, -0.14, 0.36)
        .C(-0.18, 0.25, -0.25, 0.08, -0.25, -0.12)
        .C(-0.25, -0.3, -0.16, -0.38, 0, -0.38)
        .Z();
    c.add(c.path(head).fill(c.tc.face));
    PathData beard(c.s);
    // The beard is an open path with a fill, so the fill closes it across y 0.4 under the chin.
    beard.M(-0.08, 0.4).Q(-0.06, 0.6, 0, 0.72).Q(0.06, 0.6, 0.08, 0.4);
    c.add(c.path(beard).fill(c.tc.face));
    // The eyes are ellipses wider than tall, without glints.
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.14, -0.04, 0.06, 0.035).fill(c.tc.ink).stroke(kNoPaint));
    c.add(c.polygon({{-0.06, 0.3}, {0.06, 0.3}, {0, 0.36}}).fill(c.tc.ink));
}

void drawOwl(const Canvas& c)
{
    PathData body(c.s);
    // The body is one closed shape whose upper corners rise to (±0.52, -0.74) as ear tufts.
    body.M(0, 0.62)
        .C(0.34, 0.62, 0.56, 0.4, 0.54, 0)
        .C(0.53, -0.3, 0.5, -0.48, 0.52, -0.74)
        .C(0.4, -0.6, 0.22, -0.5, 0, -0.5)
        .C(-0.22, -0.5, -0.4, -0.6, -0.52, -0.74)
        .C(-0.5, -0.48, -0.53, -0.3, -0.54, 0)
        .C(-0.56, 0.4, -0.34, 0.62, 0, 0.62)
        .Z();
    c.add(c.path(body).fill(c.tc.face));
    // Each eye is built by hand rather than with eye(): a bg2 disc of 0.22, an ink pupil of 0.1,
    // and a 0.035 glint set up and left of the pupil's centre.
    for (double k : {-1.0, 1.0}) {
        c.add(c.circle(k * 0.24, -0.16, 0.22).fill(c.tc.bg2));
        c.add(c.circle(k * 0.24, -0.16, 0.1).fill(c.tc.ink).stroke(kNoPaint));
        c.add(c.circle(k * 0.24 - 0.035, -0.195, 0.035).fill(c.tc.bg2).stroke(kNoPaint));
    }
    c.add(c.polygon({{-0.06, -0.03}, {0.06, -0.03}, {0, 0.12}}).fill(c.tc.gold));
    PathData breast(c.s);
    breast.M(-0.2, 0.26)
        .Q(-0.12, 0.34, -0.04, 0.26)
        .M(0.04, 0.26)
        .Q(0.12, 0.34, 0.2, 0.26)
        .M(-0.08, 0.4)
        .Q(0, 0.48, 0.08, 0.4);
    c.add(c.path(breast).strokeWidth(c.w(0.6)));
    PathData feet(c.s);
    // Each foot is three gold toes drawn from the same point (±0.16, 0.58).
    for (double k : {-1.0, 1.0})
        feet.M(k * 0.16, 0.58)
            .L(k * 0.1, 0.7)
            .M(k * 0.16, 0.58)
            .L(k * 0.16, 0.72)
            .M(k * 0.16, 0.58)
            .L(k * 0.22, 0.7);
    c.add(c.path(feet).stroke(c.tc.gold, c.w(1.1)));
}

void drawRaven(const Canvas& c)
{
    PathData body(c.s);
    body.M(0.54, -0.36)
        .C(0.52, -0.5, 0.4, -0.54, 0.3, -0.52)
        .C(0.18, -0.5, 0.12, -0.4, 0.1, -0.3)
        .C(0, -0.15, -0.35, 0.05, -0.5, 0.22)
        .L(-0.86, 0.42)
        .L(-0.8, 0.56)
        .L(-0.3, 0.42)
        .C(0, 0.46, 0.38, 0.34, 0.48, 0.05)
        .C(0.52, -0.1, 0.5, -0.2, 0.54, -0.24)
        .Z();
    // Filled with ink, so the fill and the inherited ink outline merge into one dark silhouette.
    // The tail is the wedge out to x -0.86.
    c.add(c.path(body).fill(c.tc.ink));
    c.add(c.polygon({{0.52, -0.4}, {0.84, -0.3}, {0.52, -0.22}}).fill(c.tc.gold));
    // The eye is a bg2 disc with the pupil shifted 0.01 toward the beak.
    c.add(c.circle(0.38, -0.38, 0.05).fill(c.tc.bg2).stroke(kNoPaint));
    c.add(c.circle(0.39, -0.38, 0.025).fill(c.tc.ink).stroke(kNoPaint));
    PathData legs(c.s);
    // Each leg slants slightly back and ends on a horizontal foot bar.
    for (double x : {0.08, 0.22})
        legs.M(x, 0.4).L(x - 0.03, 0.62).M(x - 0.12, 0.64).L(x + 0.06, 0.64);
    c.add(c.path(legs).stroke(c.tc.gold));
}

void drawButterfly(const Canvas& c)
{
    // Both upper wings are drawn before either lower one, so the lower wings overlap the upper
    // ones on both sides.
    for (double k : {-1.0, 1.0}) {
        PathData upper(c.s);
        upper.M(k * 0.04, -0.08)
            .C(k * 0.1, -0.45, k * 0.4, -0.78, k * 0.7, -0.7)
            .C(k * 0.92, -0.64, k * 0.86, -0.3, k * 0.66, -0.14)
            .C(k * 0.5, -0.02, k * 0.2, 0, k * 0.04, -0.02)
            .Z();
        c.add(c.path(upper).fill(c.tc.gold));
    }
    for (double k : {-1.0, 1.0}) {
        PathData lower(c.s);
        lower.M(k * 0.04, 0)
            .C(k * 0.3, -0.02, k * 0.62, 0.04, k * 0.64, 0.26)
            .C(k * 0.66, 0.5, k * 0.42, 0.64, k * 0.28, 0.58)
            .C(k * 0.14, 0.52, k * 0.08, 0.3, k * 0.04, 0.14)
            .Z();
        c.add(c.path(lower).fill(c.tc.face));
    }
    PathData light(c.s), dark(c.s);
    // Light spots sit on the upper wings at y -0.38 and dark ones on the lower wings at y 0.34;
    // each colour is one path.
    for (double k : {-1.0, 1.0}) {
        circleTo(light, k * 0.42, -0.38, 0.07);
        circleTo(dark, k * 0.3, 0.34, 0.05);
    }
    c.add(c.path(light).fill(c.tc.bg2).strokeWidth(c.w(0.5)));
    c.add(c.path(dark).fill(c.tc.gold).strokeWidth(c.w(0.5)));
    // The ink body is drawn over all four wing roots.
    c.add(c.ellipse(0, 0.02, 0.06, 0.32).fill(c.tc.ink));
    PathData antennae(c.s);
    antennae.M(-0.02, -0.28).Q(-0.06, -0.5, -0.22, -0.62).M(0.02, -0.28).Q(0.06, -0.5, 0.22, -0.62);
    c.add(c.path(antennae).strokeWidth(c.w(0.6)));
    PathData tips(c.s);
    circleTo(tips, -0.22, -0.62, 0.035);
    circleTo(tips, 0.22, -0.62, 0.035);
    c.add(c.path(tips).fill(c.tc.ink).stroke(kNoPaint));
}

void drawElephant(const Canvas& c)
{
    PathData legs(c.s);
    // The legs are stroked 2.4 times the usual width and go in first so the body covers their
    // tops.
    for (double x : {-0.3, -0.12, 0.38, 0.56})
        legs.M(x, 0.1).V(0.5);
    c.add(c.path(legs).strokeWidth(c.w(2.4)));
    PathData body(c.s);
    // The body outline has the head on the left, with the trunk hanging to a curled tip near
    // (-0.86, 0.44).
    body.M(-0.44, -0.64)
        .C(-0.64, -0.64, -0.78, -0.5, -0.78, -0.3)
        .C(-0.78, -0.06, -0.8, 0.16, -0.86, 0.3)
        .Q(-0.9, 0.42, -0.83, 0.44)
        .Q(-0.74, 0.45, -0.72, 0.36)
        .C(-0.68, 0.24, -0.62, 0.12, -0.58, 0.04)
        .C(-0.54, 0.1, -0.46, 0.14, -0.34, 0.16)
        .L(0.56, 0.18)
        .C(0.76, 0.18, 0.82, 0.02, 0.8, -0.1)
        .C(0.76, -0.44, 0.5, -0.58, 0.22, -0.56)
        .C(0.02, -0.55, -0.1, -0.5, -0.2, -0.52)
        .C(-0.28, -0.6, -0.36, -0.64, -0.44, -0.64)
        .Z();
    c.add(c.path(body).fill(c.tc.face));
    // The ear is a face-coloured ellipse drawn over the body's head end.
    c.add(c.ellipse(-0.16, -0.12, 0.26, 0.3).fill(c.tc.face));
    PathData tusk(c.s);
    tusk.M(-0.56, -0.04).C(-0.58, 0.12, -0.7, 0.18, -0.9, 0.12).C(-0.74, 0.1, -0.68, 0.04, -0.66, -0.08).Z();
    c.add(c.path(tusk).fill(c.tc.gold).strokeWidth(c.w(0.6)));
    // A 0.04 eye, so no glint.
    eye(c, -0.56, -0.3, 0.04);
    PathData tail(c.s);
    tail.M(0.79, -0.06).Q(0.88, 0.02, 0.86, 0.18);
    c.add(c.path(tail).strokeWidth(c.w(0.8)));
}

void drawRabbit(const Canvas& c)
{
    ellipsePair(c, 0.14, -0.46, 0.1, 0.36, 8, c.tc.face);
    // The inner ears are red at half opacity and use the same mirrored tilt as the ears from
    // ellipsePair.
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.14, -0.44, 0.05, 0.26, k * 8).fill(c.tc.red).stroke(kNoPaint).withOpacity(0.5));
    // The body goes first, then the head over its top, then the feet over its bottom edge at 0.60.
    c.add(c.ellipse(0, 0.28, 0.36, 0.32).fill(c.tc.face));
    c.add(c.circle(0, -0.05, 0.28).fill(c.tc.face));
    ellipsePair(c, 0.16, 0.58, 0.12, 0.07, 0, c.tc.face);
    eyePair(c, 0.11, -0.08, 0.045);
    c.add(c.ellipse(0, 0.04, 0.045, 0.03).fill(c.tc.red).strokeWidth(c.w(0.5)));
    PathData mouth(c.s);
    mouth.M(0, 0.07).V(0.12).M(-0.07, 0.14).Q(-0.03, 0.16, 0, 0.12).Q(0.03, 0.16, 0.07, 0.14);
    c.add(c.path(mouth).strokeWidth(c.w(0.5)));
    PathData whiskers(c.s);
    whiskers.M(-0.1, 0.08).L(-0.38, 0.04).M(0.1, 0.08).L(0.38, 0.04);
    c.add(c.path(whiskers).strokeWidth(c.w(0.5)));
}

void drawPeacock(const Canvas& c)
{
    // Nine feathers fanned over ±0.85 rad, each a slim vane ending in an eye. The two colours alternate, so
    // each colour is one path, and so are all the eyes and all their centres.
    PathData goldVanes(c.s), greenVanes(c.s), eyes(c.s), centres(c.s);
    for (int i = 0; i < 9; ++i) {
        // a runs from -0.85 to 0.85 in eight steps of 0.2125 (1.7 / 8), so i = 8 lands on 0.85 and
        // i = 4 points straight up.
        const double a = -0.85 + i * 0.2125;
        const double ux = std::sin(a), uy = -std::cos(a); // along the feather
        const double nx = -uy, ny = ux;                   // across it
        auto pt = [&](double along, double across) {
            // Points are measured from (0, 0.12). For i = 4 the tip pt(0.82, 0) is (0, -0.70); for
            // i = 0 (a = -0.85) it is about (-0.62, -0.42).
            return std::pair{along * ux + across * nx, 0.12 + along * uy + across * ny};
        };
        const auto [bx, by] = pt(0.12, 0);
        const auto [l1x, l1y] = pt(0.5, -0.075);
        const auto [l2x, l2y] = pt(0.78, -0.06);
        const auto [tx, ty] = pt(0.82, 0);
        const auto [r2x, r2y] = pt(0.78, 0.06);
        const auto [r1x, r1y] = pt(0.5, 0.075);
        (i % 2 == 0 ? goldVanes : greenVanes)
            .M(bx, by)
            .C(l1x, l1y, l2x, l2y, tx, ty)
            .C(r2x, r2y, r1x, r1y, bx, by)
            .Z();
        // Even i go to gold (five feathers) and odd i to green (four). Each eye is centred on its
        // vane tip and added after the vanes, so it covers the tip.
        circleTo(eyes, tx, ty, 0.09);
        circleTo(centres, tx, ty, 0.045);
    }
    c.add(c.path(goldVanes).fill(c.tc.gold).strokeWidth(c.w(0.5)));
    c.add(c.path(greenVanes).fill(c.tc.green).strokeWidth(c.w(0.5)));
    c.add(c.path(eyes).fill(c.tc.gold).strokeWidth(c.w(0.6)));
    c.add(c.path(centres).fill(c.tc.green).stroke(kNoPaint));
    // The body ellipse sits below the fan's centre and goes on after the feathers.
    c.add(c.ellipse(0, 0.4, 0.16, 0.24).fill(c.tc.face));
    PathData wings(c.s);
    wings.M(-0.13, 0.3).Q(-0.1, 0.5, -0.03, 0.62).M(0.13, 0.3).Q(0.1, 0.5, 0.03, 0.62);
    c.add(c.path(wings).strokeWidth(c.w(0.5)));
    // The neck is left open at the shoulders, where it meets the body, so its fill hides the body's edge.
    PathData neck(c.s);
    neck.M(-0.12, 0.24)
        .C(-0.04, 0.18, -0.07, 0.06, -0.06, -0.04)
        .L(0.06, -0.04)
        .C(0.06, 0.06, 0.05, 0.18, 0.12, 0.24);
    c.add(c.path(neck).fill(c.tc.face));
    c.add(c.circle(0, -0.06, 0.09).fill(c.tc.face));
    PathData crest(c.s);
    // Three crest lines fan up and back from the top of the head.
    crest.M(-0.03, -0.14).L(-0.13, -0.27).M(-0.01, -0.15).L(-0.06, -0.3).M(0.01, -0.15).L(0.01, -0.3);
    c.add(c.path(crest).strokeWidth(c.w(0.5)));
    eye(c, 0.02, -0.07, 0.025);
    // The beak triangle points right, so the head faces right.
    c.add(c.polygon({{0.08, -0.09}, {0.17, -0.05}, {0.08, -0.02}}).fill(c.tc.gold).strokeWidth(c.w(0.5)));
}

void drawArk(const Canvas& c)
{
    // Three bands: gold at radius 0.66, red at 0.58, green at 0.5. Each is a half circle over the
    // top from (-r, 0.08) to (r, 0.08), 0.06 wide, which leaves 0.02 between bands.
    const QString* bands[] = {&c.tc.gold, &c.tc.red, &c.tc.green};
    const double radii[] = {0.66, 0.58, 0.5};
    for (int i = 0; i < 3; ++i) {
        PathData arc(c.s);
        arc.M(-radii[i], 0.08).A(radii[i], radii[i], 0, false, true, radii[i], 0.08);
        // Butt caps end each band flat at y 0.08, the height of the hull's top edge.
        c.add(c.path(arc).stroke(*bands[i], c.u(0.06)).caps(LineCap::Butt));
    }
    PathData hull(c.s);
    hull.M(-0.85, 0.08)
        .L(0.85, 0.08)
        .C(0.78, 0.32, 0.6, 0.48, 0.3, 0.48)
        .L(-0.3, 0.48)
        .C(-0.6, 0.48, -0.78, 0.32, -0.85, 0.08)
        .Z();
    // The hull is added after the rainbow, so its outline runs across the band ends.
    c.add(c.path(hull).fill(c.tc.face));
    PathData planks(c.s);
    planks.M(-0.79, 0.22).H(0.79).M(-0.69, 0.35).H(0.69);
    c.add(c.path(planks).strokeWidth(c.w(0.6)));
    // The cabin box sits on the deck with a gold roof triangle over it.
    c.add(c.rect(-0.4, -0.1, 0.8, 0.2).fill(c.tc.bg2));
    c.add(c.polygon({{-0.5, -0.08}, {0, -0.34}, {0.5, -0.08}}).fill(c.tc.gold));
    PathData door(c.s);
    // The door runs up both jambs from y 0.1 and has a half-circle top of radius 0.07.
    door.M(-0.07, 0.1).V(0.01).A(0.07, 0.07, 0, false, true, 0.07, 0.01).V(0.1).Z();
    c.add(c.path(door).fill(c.tc.face).strokeWidth(c.w(0.7)));
    PathData bars(c.s);
    for (double k : {-1.0, 1.0}) {
        // Each window is a small face-filled box; the crossbars of both windows go into one path.
        c.add(c.rect(k * 0.26 - 0.06, -0.05, 0.12, 0.1).fill(c.tc.face).strokeWidth(c.w(0.7)));
        bars.M(k * 0.26, -0.05).V(0.05).M(k * 0.26 - 0.06, 0).H(k * 0.26 + 0.06);
    }
    c.add(c.path(bars).strokeWidth(c.w(0.5)));
}

void drawPig(const Canvas& c)
{
    PathData ears(c.s);
    for (double k : {-1.0, 1.0})
        ears.M(k * 0.12, -0.34).Q(k * 0.28, -0.58, k * 0.5, -0.64).Q(k * 0.54, -0.42, k * 0.42, -0.2).Z();
    // The ears go in before the head so their bases hide under it.
    c.add(c.path(ears).fill(c.tc.face));
    c.add(c.ellipse(0, 0.04, 0.52, 0.46).fill(c.tc.face));
    for (double k : {-1.0, 1.0})
        c.add(c.circle(k * 0.34, 0.12, 0.09).fill(c.tc.red).stroke(kNoPaint).withOpacity(0.35));
    eyePair(c, 0.2, -0.1, 0.05);
    // The snout goes on after the eyes and cheeks, in bg2, with two ink nostrils on top.
    c.add(c.ellipse(0, 0.18, 0.26, 0.18).fill(c.tc.bg2));
    for (double k : {-1.0, 1.0})
        c.add(c.ellipse(k * 0.09, 0.18, 0.04, 0.065).fill(c.tc.ink).stroke(kNoPaint));
}

// Maps each animal name to its draw function; findKind compares names exactly. The array has
// static storage, so the span returned below stays valid for the whole program.
constexpr IllustrationKind kAnimals[] = {
    {"lamb", drawLamb},
    {"dove", drawDove},
    {"lion", drawLion},
    {"fish", drawFish},
    {"eagle", drawEagle},
    {"deer", drawDeer},
    {"ox", drawOx},
    {"donkey", drawDonkey},
    {"rooster", drawRooster},
    {"camel", drawCamel},
    {"serpent", drawSerpent},
    {"whale", drawWhale},
    {"ram", drawRam},
    {"horse", drawHorse},
    {"goat", drawGoat},
    {"owl", drawOwl},
    {"raven", drawRaven},
    {"butterfly", drawButterfly},
    {"elephant", drawElephant},
    {"rabbit", drawRabbit},
    {"peacock", drawPeacock},
    {"ark", drawArk},
    {"pig", drawPig},
};

} // namespace

std::span<const IllustrationKind> animalIllustrations()
{
    return kAnimals;
}

} // namespace hl::art
