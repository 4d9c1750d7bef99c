/*
 * Builds two shapes shared by the picture packs. One is a leaf made of two mirrored cubics that
 * meet at its tip, turned about its base. The other is a five-pointed star polygon whose corners
 * are rounded to thousandths after conversion by u.
 */
#include "dial/illustrations/illustration_kit.h"

#include <cmath>
#include <numbers>

namespace hl::art {

namespace {

// Rounds to thousandths, e.g. 3.14159 becomes 3.142.
double tidy(double v)
{
    return std::round(v * 1000) / 1000;
}

} // namespace

Node Canvas::leaf(double bx, double by, double angle, double v) const
{
    PathData d(s);
    d.M(bx, by)
        .C(bx - 0.7 * v, by - 0.2 * v, bx - 0.5 * v, by - 1.2 * v, bx, by - 1.5 * v)
        .C(bx + 0.5 * v, by - 1.2 * v, bx + 0.7 * v, by - 0.2 * v, bx, by)
        .Z();
    Node n = Node::path(d.str()).fill(tc.green).stroke(tc.ink, w(0.5)).joins(LineJoin::Round);
    // A zero angle leaves the transform unset; any other angle turns the leaf about its base
    // point.
    if (angle != 0) n.transform = Transform{0, 0, angle, u(bx), u(by), 1};
    return n;
}

Node Canvas::star5(double cx, double cy, double r, double inner) const
{
    std::vector<QPointF> pts;
    for (int k = 0; k < 10; ++k) {
        const double a = k * 36 * std::numbers::pi / 180;
        const double radius = (k % 2 == 0 ? r : r * inner);
        pts.emplace_back(tidy(u(cx + radius * std::sin(a))), tidy(u(cy - radius * std::cos(a))));
    }
    return Node::polygon(std::move(pts));
}

} // namespace hl::art
