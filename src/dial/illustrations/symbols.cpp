#include "dial/illustrations/illustration_kit.h"

#include <array>
#include <cmath>
#include <numbers>

namespace hl::art {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// A ray of a halo: a stroke along the direction `deg` (clockwise from straight up) about (cx, cy).
Node ray(const Canvas& c, double cx, double cy, double deg, double r1, double r2)
{
    const double dx = std::sin(deg * kDegree);
    const double dy = -std::cos(deg * kDegree);
    return c.line(cx + r1 * dx, cy + r1 * dy, cx + r2 * dx, cy + r2 * dy);
}

void drawCrossLatin(const Canvas& c)
{
    // Rays placed between the arms, so that none seems to continue one.
    for (int k = 0; k < 12; ++k)
        c.add(ray(c, 0, -0.1, 15 + 30 * k, 0.3, 0.62).stroke(c.tc.gold, c.w(1.2)).withOpacity(0.4));

    // Upright and crossbar as one outline, so no seam shows where they cross.
    const double r = 0.04;
    PathData d(c.s);
    d.M(-0.08, -0.5 + r)
        .Q(-0.08, -0.5, -0.08 + r, -0.5)
        .H(0.08 - r)
        .Q(0.08, -0.5, 0.08, -0.5 + r)
        .V(-0.22)
        .H(0.32 - r)
        .Q(0.32, -0.22, 0.32, -0.22 + r)
        .V(-0.06 - r)
        .Q(0.32, -0.06, 0.32 - r, -0.06)
        .H(0.08)
        .V(0.5 - r)
        .Q(0.08, 0.5, 0.08 - r, 0.5)
        .H(-0.08 + r)
        .Q(-0.08, 0.5, -0.08, 0.5 - r)
        .V(-0.06)
        .H(-0.32 + r)
        .Q(-0.32, -0.06, -0.32, -0.06 - r)
        .V(-0.22 + r)
        .Q(-0.32, -0.22, -0.32 + r, -0.22)
        .H(-0.08)
        .Z();
    c.add(c.path(d).fill(c.tc.gold));
}

void drawIchthys(const Canvas& c)
{
    PathData upper(c.s);
    upper.M(0.62, -0.02).C(0.3, -0.5, -0.3, -0.42, -0.74, 0.28);
    PathData lower(c.s);
    lower.M(0.62, -0.02).C(0.3, 0.46, -0.3, 0.38, -0.74, -0.32);
    c.add(c.path(upper).stroke(c.tc.gold, c.w(1.3)));
    c.add(c.path(lower).stroke(c.tc.gold, c.w(1.3)));
    c.add(c.circle(0.42, -0.06, 0.045).fill(c.tc.gold).stroke(kNoPaint));
}

void drawChiRho(const Canvas& c)
{
    const QString& gold = c.tc.gold;
    c.add(c.line(-0.42, -0.42, 0.42, 0.42).stroke(gold, c.w(1.3)));
    c.add(c.line(0.42, -0.42, -0.42, 0.42).stroke(gold, c.w(1.3)));
    c.add(c.line(0, 0.5, 0, -0.5).stroke(gold, c.w(1.3)));
    // Control points at 4/3 of the reach put the loop's outermost point at x 0.28.
    PathData loop(c.s);
    loop.M(0, -0.5).C(0.373, -0.5, 0.373, -0.1, 0, -0.1);
    c.add(c.path(loop).stroke(gold, c.w(1.3)));
}

void drawAlphaOmega(const Canvas& c)
{
    const double size = 0.78;
    // Text is centred on its anchor with a central baseline: the baseline lies (ascent - descent) / 2 below
    // the anchor, 0.388 em in the dial font, so the anchors sit that far above the baseline at y 0.22.
    const double anchorY = 0.22 - 0.388 * size;
    for (auto [x, letter] : {std::pair{-0.32, QStringLiteral("α")}, std::pair{0.32, QStringLiteral("Ω")}})
        c.add(Node::textAt(c.u(x), c.u(anchorY), letter, c.u(size))
                  .weight(700)
                  .fill(c.tc.gold)
                  .stroke(c.tc.ink, c.w(0.3))
                  .joins(LineJoin::Round));

    // The little cross gets the same thin ink edge, as a slightly wider ink stroke beneath the gold one.
    for (auto [colour, width] : {std::pair{c.tc.ink, c.w(1.2 + 0.6)}, std::pair{c.tc.gold, c.w(1.2)}}) {
        c.add(c.line(0, -0.5, 0, -0.22).stroke(colour, width));
        c.add(c.line(-0.08, -0.4, 0.08, -0.4).stroke(colour, width));
    }
}

void drawAnchor(const Canvas& c)
{
    const QString& gold = c.tc.gold;
    c.add(c.circle(0, -0.44, 0.11).stroke(gold, c.w(1.1)));
    c.add(c.line(0, -0.38, 0, 0.32).stroke(gold, c.w(1.6)));
    c.add(c.line(-0.22, -0.24, 0.22, -0.24).stroke(gold, c.w(1.4)));
    PathData arms(c.s);
    arms.M(-0.4, -0.04).C(-0.38, 0.22, -0.2, 0.34, 0, 0.34).C(0.2, 0.34, 0.38, 0.22, 0.4, -0.04);
    c.add(c.path(arms).stroke(gold, c.w(1.4)));
    for (double side : {-1.0, 1.0}) {
        PathData fluke(c.s);
        fluke.M(side * 0.41, -0.17)
            .L(side * 0.5, -0.01)
            .Q(side * 0.42, -0.05, side * 0.4, 0)
            .Q(side * 0.38, -0.04, side * 0.31, -0.01)
            .Z();
        c.add(c.path(fluke).fill(gold).stroke(gold, c.w(0.5)));
    }
}

void drawChaliceBread(const Canvas& c)
{
    const QString& gold = c.tc.gold;
    for (double deg : {45.0, 135.0, 225.0, 315.0})
        c.add(ray(c, 0, -0.32, deg, 0.23, 0.31).stroke(gold, c.w(1.0)).withOpacity(0.6));
    c.add(c.circle(0, -0.32, 0.18).fill(c.tc.bg2));
    c.add(c.line(0, -0.43, 0, -0.21).stroke(gold, c.w(0.8)));
    c.add(c.line(-0.11, -0.32, 0.11, -0.32).stroke(gold, c.w(0.8)));

    PathData foot(c.s);
    foot.M(-0.045, 0.2)
        .V(0.44)
        .C(-0.06, 0.52, -0.24, 0.52, -0.28, 0.6)
        .H(0.28)
        .C(0.24, 0.52, 0.06, 0.52, 0.045, 0.44)
        .V(0.2)
        .Z();
    c.add(c.path(foot).fill(gold));
    PathData bowl(c.s);
    bowl.M(-0.36, -0.06)
        .H(0.36)
        .C(0.35, 0.14, 0.2, 0.24, 0, 0.24)
        .C(-0.2, 0.24, -0.35, 0.14, -0.36, -0.06)
        .Z();
    c.add(c.path(bowl).fill(gold));
    c.add(c.ellipse(0, 0.33, 0.075, 0.04).fill(gold));
}

// A fish standing on its tail, head up, leaning a little outwards; `side` -1 is the left one, 1 its mirror.
void uprightFish(const Canvas& c, double side)
{
    const double x = 0.32 * side;
    const double lean = 8 * side;
    Node fish = Node::group().rotated(lean, c.u(x), c.u(0.06));
    PathData body(c.s);
    body.M(x, -0.5)
        .C(x + 0.16, -0.45, x + 0.15, -0.2, x + 0.035, -0.08)
        .L(x + 0.12, 0.05)
        .Q(x, 0.0, x - 0.12, 0.05)
        .L(x - 0.035, -0.08)
        .C(x - 0.15, -0.2, x - 0.16, -0.45, x, -0.5)
        .Z();
    fish.add(c.path(body).fill(c.tc.face));
    PathData gill(c.s);
    gill.M(x - 0.1, -0.33).Q(x, -0.28, x + 0.1, -0.33);
    fish.add(c.path(gill).strokeWidth(c.w(0.5)));
    fish.add(c.circle(x + side * 0.035, -0.41, 0.035).fill(c.tc.ink).stroke(kNoPaint));
    c.add(std::move(fish));
}

void drawLoavesFish(const Canvas& c)
{
    uprightFish(c, -1);
    uprightFish(c, 1);

    PathData basket(c.s);
    basket.M(-0.6, 0.08).H(0.6).C(0.58, 0.32, 0.4, 0.5, 0, 0.5).C(-0.4, 0.5, -0.58, 0.32, -0.6, 0.08).Z();
    c.add(c.path(basket).fill(c.tc.gold));
    // Wicker: two bands across and ribs down, fine enough to stay behind the silhouette.
    for (auto [y, half] : {std::pair{0.22, 0.56}, std::pair{0.35, 0.47}}) {
        PathData band(c.s);
        band.M(-half, y).Q(0, y + 0.07, half, y);
        c.add(c.path(band).strokeWidth(c.w(0.5)));
    }
    for (double x : {-0.36, -0.18, 0.0, 0.18, 0.36}) {
        PathData rib(c.s);
        rib.M(x, 0.12).Q(x * 1.02, 0.3, x * 0.8, 0.47);
        c.add(c.path(rib).strokeWidth(c.w(0.5)));
    }
    c.add(c.rect(-0.63, 0.02, 1.26, 0.1, 0.05).fill(c.tc.gold));

    // Two loaves behind, three in front, heaped on the rim.
    for (auto [x, y] : std::array<std::pair<double, double>, 5>{
             {{-0.14, -0.05}, {0.14, -0.05}, {-0.28, 0.03}, {0.0, 0.04}, {0.28, 0.03}}}) {
        c.add(c.ellipse(x, y, 0.13, 0.08).fill(c.tc.face));
        PathData crease(c.s);
        crease.M(x - 0.07, y + 0.005).Q(x, y - 0.035, x + 0.07, y + 0.005);
        c.add(c.path(crease).strokeWidth(c.w(0.5)));
    }
}

void drawTrinityShield(const Canvas& c)
{
    const QString& gold = c.tc.gold;
    PathData shield(c.s);
    shield.M(-0.56, -0.5).H(0.56).V(0).C(0.56, 0.3, 0.3, 0.5, 0, 0.6).C(-0.3, 0.5, -0.56, 0.3, -0.56, 0).Z();
    c.add(c.path(shield).stroke(gold, c.w(0.8)));

    const std::array<QPointF, 3> outer{QPointF(-0.34, -0.3), QPointF(0.34, -0.3), QPointF(0, 0.34)};
    const QPointF centre(0, -0.087); // the triangle's centroid
    for (int i = 0; i < 3; ++i) {
        const QPointF a = outer[i];
        const QPointF b = outer[(i + 1) % 3];
        c.add(c.line(a.x(), a.y(), b.x(), b.y()).stroke(gold, c.w(1.1)));
        c.add(c.line(a.x(), a.y(), centre.x(), centre.y()).stroke(gold, c.w(1.1)));
    }
    for (const QPointF& p : outer)
        c.add(c.circle(p.x(), p.y(), 0.12).fill(c.tc.face));
    c.add(c.circle(centre.x(), centre.y(), 0.12).fill(c.tc.face));
}

constexpr IllustrationKind kSymbols[] = {
    {"crosslatin", drawCrossLatin}, {"ichthys", drawIchthys},
    {"chirho", drawChiRho},         {"alphaomega", drawAlphaOmega},
    {"anchor", drawAnchor},         {"chalicebread", drawChaliceBread},
    {"loavesfish", drawLoavesFish}, {"trinityshield", drawTrinityShield},
};

} // namespace

std::span<const IllustrationKind> symbolIllustrations()
{
    return kSymbols;
}

} // namespace hl::art
