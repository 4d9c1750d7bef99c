/*
 * Builds small line icons by name. Each kind maps to a draw function that adds lines, paths and
 * shapes to a group, placed on a sheet from -1 to 1 with y growing downward, so negative y lies
 * above the centre. addGlyph finds the kind by a linear search of a fixed table and sets the
 * group's paint. Stroked kinds get the colour with rounded ends and no fill; the three filled
 * kinds get no outline. The draw function then adds the parts. isGlyphKind runs the same search
 * without drawing anything.
 */
#include "dial/glyphs.h"

#include "dial/unit_space.h"

#include "util/number_format.h"

#include <cmath>
#include <numbers>

namespace hl {

namespace {

// Glyphs are designed on a sheet from -1 to 1: the unit is half the glyph size.
using Units = UnitSpace;

using GlyphFn = void (*)(Node& g, const Units& u, const QString& color);

// The upright spans the whole sheet; the crossbar sits a quarter unit above the centre, because y
// grows downward.
void cross(Node& g, const Units& u, const QString&)
{
    g.add(u.line(0, -1, 0, 1));
    g.add(u.line(-0.6, -0.25, 0.6, -0.25));
}

// Shared by sunrise and sunset: a horizon at y 0.55 and a half circle of radius 0.55 standing on
// it. Sweep flag 1 takes the arc clockwise from the left end, so it bulges upward over the
// horizon. It takes no colour, so it is not a GlyphFn and has no table row.
void halfSun(Node& g, const Units& u)
{
    g.add(u.line(-1, 0.55, 1, 0.55));
    g.add(Node::path(
        QStringLiteral("M %1 A %2 %2 0 0 1 %3").arg(u.pt(-0.55, 0.55), u.n(0.55), u.pt(0.55, 0.55))));
}

// Three rays stand above the dome: one straight up and two slanting in from the sides.
void sunrise(Node& g, const Units& u, const QString&)
{
    halfSun(g, u);
    g.add(u.line(0, -0.95, 0, -0.5));
    g.add(u.line(-0.85, -0.35, -0.55, -0.1));
    g.add(u.line(0.85, -0.35, 0.55, -0.1));
}

// The dome and upright ray match sunrise; the side strokes are what differ, flat dashes level at y
// -0.55 instead of slanting rays.
void sunset(Node& g, const Units& u, const QString&)
{
    halfSun(g, u);
    g.add(u.line(0, -0.5, 0, -0.95));
    g.add(u.line(-0.95, -0.55, -0.6, -0.55));
    g.add(u.line(0.6, -0.55, 0.95, -0.55));
}

void moon(Node& g, const Units& u, const QString& color)
{
    // Outer edge: the left half of the circle of radius 0.9. Inner edge: a flatter half-ellipse between the
    // horns reaching 0.7 to the left (0.78 of the outer radius), which leaves a crescent that still reads at
    // the 24-pixel tile size.
    g.add(Node::path(QStringLiteral("M %1 A %2 %2 0 0 0 %3 A %4 %2 0 0 1 %1 Z")
                         .arg(u.pt(0, -0.9), u.n(0.9), u.pt(0, 0.9), u.n(0.7)))
              .fill(color));
}

// Six spokes of length 0.85, 60 degrees apart, starting to the right: k = 1 ends at (0.425,
// 0.736).
void snow(Node& g, const Units& u, const QString&)
{
    for (int k = 0; k < 6; ++k) {
        const double a = k * 60 * std::numbers::pi / 180;
        g.add(u.line(0, 0, 0.85 * std::cos(a), 0.85 * std::sin(a)));
    }
}

// Two quadratic curves run from the bottom tip to the top tip and back, bulging to ±0.95 around y
// 0.1. The midrib stops short of both tips.
void leaf(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(QStringLiteral("M %1 Q %2 %3 Q %4 %1 Z")
                         .arg(u.pt(0, 0.9), u.pt(0.95, 0.1), u.pt(0, -0.9), u.pt(-0.95, 0.1))));
    g.add(u.line(0, 0.7, 0, -0.5));
}

// A four-pointed star. Even k give the long points (0.95) at top, right, bottom and left; odd k
// give the inner corners (0.4) at the 45-degree diagonals. Polygon points are taken in drawing
// units, so u.s is multiplied in here rather than going through u.pt.
void star(Node& g, const Units& u, const QString& color)
{
    std::vector<QPointF> pts;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 45 * std::numbers::pi / 180;
        const double radius = (k % 2 == 0 ? 0.95 : 0.4) * u.s;
        // Vertices are kept to two decimals, so the polygon reads the same in every backend.
        pts.emplace_back(fixedNumber(radius * std::sin(a), 2).toDouble(),
                         fixedNumber(-radius * std::cos(a), 2).toDouble());
    }
    g.add(Node::polygon(std::move(pts)).fill(color));
}

// A teardrop from the top point to the bottom and back through two mirrored cubics. addGlyph has
// already turned the stroke off for this kind, so only the fill shows.
void flame(Node& g, const Units& u, const QString& color)
{
    g.add(Node::path(QStringLiteral("M %1 C %2 %3 %4 C %5 %6 %1 Z")
                         .arg(u.pt(0, -1), u.pt(0.75, -0.3), u.pt(0.55, 0.9), u.pt(0, 1), u.pt(-0.55, 0.9),
                              u.pt(-0.75, -0.3)))
              .fill(color));
}

void sun(Node& g, const Units& u, const QString&)
{
    g.add(Node::circle(0, 0, 0.45 * u.s));
    for (int k = 0; k < 8; ++k) {
        const double a = k * 45 * std::numbers::pi / 180;
        g.add(u.line(0.7 * std::cos(a), 0.7 * std::sin(a), 0.98 * std::cos(a), 0.98 * std::sin(a)));
    }
}

// One key in its own rotated group. The bow's bottom (-0.55 + 0.3 = -0.25) meets the top of the
// shaft, and both teeth point to the side given by the sign of teethDir.
void oneKey(Node& g, const Units& u, double angle, double teethDir)
{
    Node key = Node::group().rotated(angle);
    key.add(Node::circle(0, -0.55 * u.s, 0.3 * u.s));
    key.add(u.line(0, -0.25, 0, 0.85));
    key.add(u.line(0, 0.5, 0.4 * teethDir, 0.5));
    key.add(u.line(0, 0.8, 0.4 * teethDir, 0.8));
    g.add(std::move(key));
}

// Two keys crossed at -30 and 30, with teeth facing opposite ways so the pair mirrors about the
// upright.
void keys(Node& g, const Units& u, const QString&)
{
    oneKey(g, u, -30, 1);
    oneKey(g, u, 30, -1);
}

void saltire(Node& g, const Units& u, const QString&)
{
    g.add(u.line(-0.85, -0.85, 0.85, 0.85));
    g.add(u.line(0.85, -0.85, -0.85, 0.85));
}

void shell(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(
        QStringLiteral("M %1 Q %2 %3 Q %4 %5 Z")
            .arg(u.pt(-0.9, 0.35), u.pt(-0.9, -0.85), u.pt(0, -0.85), u.pt(0.9, -0.85), u.pt(0.9, 0.35))));
    // Five ribs fan upward. Each starts on the base line at 0.85 of its top x; for example k = 0.6
    // runs from x 0.51 at y 0.3 to x 0.6 at y -0.78.
    for (double k : {-0.6, -0.3, 0.0, 0.3, 0.6})
        g.add(u.line(k * 0.85, 0.3, k, -0.78));
}

void chalice(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(QStringLiteral("M %1 Q %2 %3").arg(u.pt(-0.55, -0.6), u.pt(0, 0.35), u.pt(0.55, -0.6))));
    g.add(u.line(-0.55, -0.6, 0.55, -0.6));
    g.add(u.line(0, 0.1, 0, 0.65));
    g.add(u.line(-0.5, 0.85, 0.5, 0.85));
}

void breadcross(Node& g, const Units& u, const QString&)
{
    g.add(u.line(0, -0.9, 0, 0.2));
    g.add(u.line(-0.5, -0.5, 0.5, -0.5));
    g.add(Node::circle(-0.45 * u.s, 0.6 * u.s, 0.32 * u.s));
    g.add(Node::circle(0.45 * u.s, 0.6 * u.s, 0.32 * u.s));
}

void knife(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(
        QStringLiteral("M %1 L %2 Q %3 %4 L %5 Z")
            .arg(u.pt(-0.7, 0.7), u.pt(0.2, -0.2), u.pt(0.7, -0.7), u.pt(0.5, 0), u.pt(-0.4, 0.85))));
    g.add(u.line(-0.7, 0.7, -0.9, 0.9));
}

// Two nested open L shapes through the top-left, bottom-left and bottom-right corners, at 0.7 and
// 0.4 of the unit.
void square(Node& g, const Units& u, const QString&)
{
    const double r = u.s;
    g.add(Node::polyline({{-0.7 * r, -0.7 * r}, {-0.7 * r, 0.7 * r}, {0.7 * r, 0.7 * r}}));
    g.add(Node::polyline({{-0.4 * r, -0.4 * r}, {-0.4 * r, 0.4 * r}, {0.4 * r, 0.4 * r}}));
}

void purse(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(QStringLiteral("M %1 Q %2 %3 Q %4 %5 Q %6 %1 Z")
                         .arg(u.pt(-0.6, -0.3), u.pt(0, -0.7), u.pt(0.6, -0.3), u.pt(0.85, 0.7), u.pt(0, 0.8),
                              u.pt(-0.85, 0.7))));
    g.add(u.line(-0.45, -0.42, 0.45, -0.42));
}

void saw(Node& g, const Units& u, const QString&)
{
    g.add(u.line(-0.85, -0.2, 0.85, -0.2));
    // The zigzag's seven points step 0.25 from x -0.85 to 0.65 and alternate between y 0.1 and the
    // back line at -0.2, so the odd points touch the back.
    std::vector<QPointF> teeth;
    for (int i = 0; i < 7; ++i)
        teeth.emplace_back((-0.85 + 0.25 * i) * u.s, (i % 2 == 0 ? 0.1 : -0.2) * u.s);
    g.add(Node::polyline(std::move(teeth)));
    g.add(u.line(0.85, -0.2, 0.85, -0.6));
}

void boat(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(QStringLiteral("M %1 Q %2 %3 Z").arg(u.pt(-0.85, 0.2), u.pt(0, 0.85), u.pt(0.85, 0.2))));
    g.add(u.line(0, 0.4, 0, -0.8));
    g.add(Node::path(QStringLiteral("M %1 L %2 L %3 Z").arg(u.pt(0, -0.8), u.pt(0.55, -0.4), u.pt(0, -0.1))));
}

void fish(Node& g, const Units& u, const QString&)
{
    g.add(Node::path(QStringLiteral("M %1 Q %2 %3 Q %4 %1 Z")
                         .arg(u.pt(-0.85, 0), u.pt(0, -0.6), u.pt(0.55, 0), u.pt(0, 0.6))));
    g.add(u.line(0.5, 0, 0.9, -0.4));
    g.add(u.line(0.5, 0, 0.9, 0.4));
}

void axe(Node& g, const Units& u, const QString&)
{
    g.add(u.line(0.35, -0.85, -0.3, 0.85));
    g.add(Node::path(
        QStringLiteral("M %1 Q %2 %3 Q %4 %5 Z")
            .arg(u.pt(0.1, -0.8), u.pt(0.9, -0.6), u.pt(0.6, 0.05), u.pt(0.3, -0.2), u.pt(0.1, -0.2))));
}

// A table row holding the name findGlyph compares against, the function that draws the kind, and
// whether it is a filled shape rather than strokes.
struct GlyphKind {
    const char* kind;
    GlyphFn draw;
    bool filled;
};

constexpr GlyphKind kGlyphs[] = {
    {"cross", cross, false},     {"sunrise", sunrise, false},
    {"sunset", sunset, false},   {"moon", moon, true},
    {"snow", snow, false},       {"leaf", leaf, false},
    {"star", star, true},        {"flame", flame, true},
    {"sun", sun, false},         {"keys", keys, false},
    {"saltire", saltire, false}, {"shell", shell, false},
    {"chalice", chalice, false}, {"breadcross", breadcross, false},
    {"knife", knife, false},     {"square", square, false},
    {"purse", purse, false},     {"saw", saw, false},
    {"boat", boat, false},       {"fish", fish, false},
    {"axe", axe, false},
};
// Holds the table at the 21 kinds listed in the public header.
static_assert(std::size(kGlyphs) == 21);

// The match is a linear, exact, case-sensitive comparison on the Latin-1 name; an unknown or empty
// kind gives null.
const GlyphKind* findGlyph(QStringView kind)
{
    for (const GlyphKind& g : kGlyphs)
        if (kind == QLatin1String(g.kind)) return &g;
    return nullptr;
}

} // namespace

bool isGlyphKind(QStringView kind)
{
    return findGlyph(kind) != nullptr;
}

Node* addGlyph(Node& parent, QStringView kind, double x, double y, double size, const QString& color)
{
    const GlyphKind* glyph = findGlyph(kind);
    if (!glyph) return nullptr;
    Node g = Node::group().translated(x, y);
    // Filled kinds paint their own shape with `color` and get no outline. Stroked kinds take
    // colour, width and round ends from this group and have no fill; their draw functions ignore
    // `color`.
    if (glyph->filled) {
        g.style.stroke = kNoPaint;
    } else {
        // The width is written with two decimals: 3.12 for a 24-pixel glyph, 3.38 for 26.
        g.style.stroke = color;
        g.style.fill = kNoPaint;
        g.style.strokeWidth = fixedNumber(0.13 * size, 2).toDouble();
        g.style.lineCap = LineCap::Round;
        g.style.lineJoin = LineJoin::Round;
    }
    // The unit passed to the draw function is half of `size`, so the -1 to 1 sheet spans exactly
    // `size`.
    glyph->draw(g, Units{size / 2}, color);
    // Returns the node as stored in `parent`, not the local `g`, which has been moved from.
    return &parent.add(std::move(g));
}

} // namespace hl
