/*
 * Turns design-unit coordinates into scene values for shapes and path strings. UnitSpace
 * multiplies every length by s, and n() rounds that product to a thousandth before shortestNumber
 * formats it. PathData owns a UnitSpace and appends each command and its numbers to one string in
 * call order.
 */
#include "dial/unit_space.h"

#include "util/number_format.h"

#include <cmath>
#include <vector>

namespace hl {

namespace {

double tidy(double v)
{
    // Rounding runs after scaling, so the precision is a thousandth of a scene unit. For example,
    // 0.1 * 3 = 0.30000000000000004 becomes 0.3.
    return std::round(v * 1000) / 1000;
}

std::vector<QPointF> scaled(std::initializer_list<QPointF> pts, double s)
{
    std::vector<QPointF> out;
    out.reserve(pts.size());
    // Points take the same rounding as path text, so polygon coordinates carry no float noise.
    for (const QPointF& p : pts)
        out.emplace_back(tidy(p.x() * s), tidy(p.y() * s));
    return out;
}

} // namespace

QString UnitSpace::n(double v) const
{
    return shortestNumber(tidy(v * s));
}

Node UnitSpace::circle(double cx, double cy, double r) const
{
    return Node::circle(u(cx), u(cy), u(r));
}

Node UnitSpace::ellipse(double cx, double cy, double rx, double ry, double angle) const
{
    Node e = Node::ellipse(u(cx), u(cy), u(rx), u(ry));
    // A transform is set only for a nonzero angle. The scaled centre goes with it, so the ellipse
    // turns about its own middle.
    if (angle != 0) e.transform = Transform{0, 0, angle, u(cx), u(cy), 1};
    return e;
}

Node UnitSpace::line(double x1, double y1, double x2, double y2) const
{
    return Node::line(u(x1), u(y1), u(x2), u(y2));
}

Node UnitSpace::rect(double x, double y, double width, double height, double radius) const
{
    // The one radius becomes both corner radii, so corners stay circular.
    return Node::rect(u(x), u(y), u(width), u(height), u(radius), u(radius));
}

Node UnitSpace::polygon(std::initializer_list<QPointF> points) const
{
    return Node::polygon(scaled(points, s));
}

Node UnitSpace::polyline(std::initializer_list<QPointF> points) const
{
    return Node::polyline(scaled(points, s));
}

void PathData::cmd(char c)
{
    // The first command gets no leading space; later ones are space-separated.
    if (!m_d.isEmpty()) m_d += QLatin1Char(' ');
    m_d += QLatin1Char(c);
}

void PathData::num(double designValue)
{
    m_d += QLatin1Char(' ');
    m_d += m_space.n(designValue);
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
    // Rotation is an angle, not a length, so it is neither scaled nor rounded. The two flags are
    // written as 0 or 1.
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

} // namespace hl
