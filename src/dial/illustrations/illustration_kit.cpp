#include "dial/illustrations/illustration_kit.h"

#include "util/number_format.h"

#include <cmath>
#include <numbers>

namespace hl::art {

namespace {

// Scene values are written to a thousandth of a unit: finer than any screen, and free of float noise such
// as 0.30000000000000004.
double tidy(double v)
{
    return std::round(v * 1000) / 1000;
}

std::vector<QPointF> scaled(std::initializer_list<QPointF> pts, double s)
{
    std::vector<QPointF> out;
    out.reserve(pts.size());
    for (const QPointF& p : pts)
        out.emplace_back(tidy(p.x() * s), tidy(p.y() * s));
    return out;
}

} // namespace

Node Canvas::circle(double cx, double cy, double r) const
{
    return Node::circle(u(cx), u(cy), u(r));
}

Node Canvas::ellipse(double cx, double cy, double rx, double ry, double angle) const
{
    Node e = Node::ellipse(u(cx), u(cy), u(rx), u(ry));
    if (angle != 0) e.transform = Transform{0, 0, angle, u(cx), u(cy), 1};
    return e;
}

Node Canvas::line(double x1, double y1, double x2, double y2) const
{
    return Node::line(u(x1), u(y1), u(x2), u(y2));
}

Node Canvas::rect(double x, double y, double width, double height, double radius) const
{
    return Node::rect(u(x), u(y), u(width), u(height), u(radius), u(radius));
}

Node Canvas::polygon(std::initializer_list<QPointF> unitPoints) const
{
    return Node::polygon(scaled(unitPoints, s));
}

Node Canvas::polyline(std::initializer_list<QPointF> unitPoints) const
{
    return Node::polyline(scaled(unitPoints, s));
}

Node Canvas::path(const PathData& d) const
{
    return Node::path(d.str());
}

Node Canvas::leaf(double bx, double by, double angle, double v) const
{
    PathData d(s);
    d.M(bx, by)
        .C(bx - 0.7 * v, by - 0.2 * v, bx - 0.5 * v, by - 1.2 * v, bx, by - 1.5 * v)
        .C(bx + 0.5 * v, by - 1.2 * v, bx + 0.7 * v, by - 0.2 * v, bx, by)
        .Z();
    Node n = Node::path(d.str()).fill(tc.green).stroke(tc.ink, w(0.5)).joins(LineJoin::Round);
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

void PathData::cmd(char c)
{
    if (!m_d.isEmpty()) m_d += QLatin1Char(' ');
    m_d += QLatin1Char(c);
}

void PathData::num(double unitValue)
{
    m_d += QLatin1Char(' ');
    m_d += shortestNumber(tidy(unitValue * m_scale));
}

PathData& PathData::M(double x, double y)
{
    cmd('M');
    num(x);
    num(y);
    return *this;
}

PathData& PathData::L(double x, double y)
{
    cmd('L');
    num(x);
    num(y);
    return *this;
}

PathData& PathData::H(double x)
{
    cmd('H');
    num(x);
    return *this;
}

PathData& PathData::V(double y)
{
    cmd('V');
    num(y);
    return *this;
}

PathData& PathData::Q(double cx, double cy, double x, double y)
{
    cmd('Q');
    for (double v : {cx, cy, x, y})
        num(v);
    return *this;
}

PathData& PathData::C(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    cmd('C');
    for (double v : {c1x, c1y, c2x, c2y, x, y})
        num(v);
    return *this;
}

PathData& PathData::A(double rx, double ry, double rotation, bool largeArc, bool sweep, double x, double y)
{
    cmd('A');
    num(rx);
    num(ry);
    m_d += QLatin1Char(' ') + shortestNumber(rotation) + QLatin1String(largeArc ? " 1" : " 0") +
           QLatin1String(sweep ? " 1" : " 0");
    num(x);
    num(y);
    return *this;
}

PathData& PathData::Z()
{
    cmd('Z');
    return *this;
}

} // namespace hl::art
