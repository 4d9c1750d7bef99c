/*
 * Factories here set a node's kind and only the geometry fields that kind reads. The chainable
 * setters change one style or transform field and return the node, so a chain can run on a
 * temporary. hashNode folds a node's looks into a running seed, children included, depth first.
 * stillHash applies it to the scene's size and fonts and to the root's children before movingFrom.
 */
#include "scene/scene.h"

#include <QHashFunctions>

namespace hl {

// A default Node already has kind Group and no children, so nothing more is set.
Node Node::group()
{
    return Node{};
}

Node Node::path(QString d)
{
    Node n;
    n.kind = NodeKind::Path;
    n.d = std::move(d);
    return n;
}

Node Node::circle(double cx, double cy, double r)
{
    Node n;
    n.kind = NodeKind::Circle;
    n.x = cx;
    n.y = cy;
    n.r = r;
    return n;
}

Node Node::ellipse(double cx, double cy, double rx, double ry)
{
    Node n;
    n.kind = NodeKind::Ellipse;
    n.x = cx;
    n.y = cy;
    n.rx = rx;
    n.ry = ry;
    return n;
}

Node Node::line(double x1, double y1, double x2, double y2)
{
    Node n;
    n.kind = NodeKind::Line;
    n.x = x1;
    n.y = y1;
    n.x2 = x2;
    n.y2 = y2;
    return n;
}

Node Node::rect(double x, double y, double w, double h, double rx, double ry)
{
    Node n;
    n.kind = NodeKind::Rect;
    n.x = x;
    n.y = y;
    n.width = w;
    n.height = h;
    n.rx = rx;
    n.ry = ry;
    return n;
}

Node Node::polygon(std::vector<QPointF> pts)
{
    Node n;
    n.kind = NodeKind::Polygon;
    n.points = std::move(pts);
    return n;
}

Node Node::polyline(std::vector<QPointF> pts)
{
    Node n;
    n.kind = NodeKind::Polyline;
    n.points = std::move(pts);
    return n;
}

Node Node::textAt(double x, double y, QString content, double size)
{
    Node n;
    n.kind = NodeKind::Text;
    n.x = x;
    n.y = y;
    n.text = std::move(content);
    n.fontSize = size;
    return n;
}

// push_back may reallocate `children`, which is why the returned reference lasts only until the
// next add on this node.
Node& Node::add(Node child)
{
    children.push_back(std::move(child));
    return children.back();
}

Node& Node::setFill(QString color) &
{
    style.fill = std::move(color);
    return *this;
}

// Inside the method `*this` is an lvalue, so the lvalue setter does the work and the result is
// moved back out to keep the chain on the temporary.
Node&& Node::fill(QString color) &&
{
    return std::move(setFill(std::move(color)));
}

Node& Node::setStroke(QString color, std::optional<double> width) &
{
    style.stroke = std::move(color);
    // With no width given, strokeWidth keeps what it had, unset meaning inherited from the group.
    if (width) style.strokeWidth = *width;
    return *this;
}

Node&& Node::stroke(QString color, std::optional<double> width) &&
{
    return std::move(setStroke(std::move(color), width));
}

// kNoPaint is stored rather than the fill being reset, so it overrides an inherited fill instead
// of taking it.
Node&& Node::noFill() &&
{
    style.fill = kNoPaint;
    return std::move(*this);
}

Node&& Node::strokeWidth(double w) &&
{
    style.strokeWidth = w;
    return std::move(*this);
}

Node&& Node::caps(LineCap cap) &&
{
    style.lineCap = cap;
    return std::move(*this);
}

Node&& Node::joins(LineJoin join) &&
{
    style.lineJoin = join;
    return std::move(*this);
}

Node&& Node::dashes(std::vector<double> pattern) &&
{
    style.dashArray = std::move(pattern);
    return std::move(*this);
}

Node&& Node::fillRule(FillRule rule) &&
{
    style.fillRule = rule;
    return std::move(*this);
}

Node&& Node::withOpacity(double o) &&
{
    opacity = o;
    return std::move(*this);
}

Node&& Node::weight(int w) &&
{
    fontWeight = w;
    return std::move(*this);
}

Node&& Node::spacing(double s) &&
{
    letterSpacing = s;
    return std::move(*this);
}

Node&& Node::translated(double dx, double dy) &&
{
    // Each call overwrites tx and ty: translated(1, 0) then translated(0, 2) leaves (0, 2), not
    // (1, 2).
    transform.tx = dx;
    transform.ty = dy;
    return std::move(*this);
}

Node&& Node::rotated(double angle, double cx, double cy) &&
{
    transform.angle = angle;
    transform.cx = cx;
    transform.cy = cy;
    return std::move(*this);
}

Node&& Node::scaled(double s) &&
{
    transform.scale = s;
    return std::move(*this);
}

Node&& Node::tagged(int t) &&
{
    tag = t;
    return std::move(*this);
}

namespace {

std::size_t hashNode(const Node& n, std::size_t seed)
{
    const Style& st = n.style;
    // Unset width, cap and join hash as -1, and has_value is hashed apart from the string, so an
    // unset fill and an empty fill string give different seeds. Tag and role are left out: they
    // change nothing in how the node looks.
    seed = qHashMulti(
        seed, static_cast<int>(n.kind), st.fill.value_or(QString()), st.stroke.value_or(QString()),
        st.strokeWidth.value_or(-1), st.lineCap ? static_cast<int>(*st.lineCap) : -1,
        st.lineJoin ? static_cast<int>(*st.lineJoin) : -1, st.fill.has_value(), st.stroke.has_value());
    if (st.dashArray)
        for (double d : *st.dashArray)
            seed = qHashMulti(seed, d);
    if (st.fillRule) seed = qHashMulti(seed, static_cast<int>(*st.fillRule));
    const Transform& t = n.transform;
    seed = qHashMulti(seed, t.tx, t.ty, t.angle, t.cx, t.cy, t.scale, n.opacity);
    seed = qHashMulti(seed, n.d, n.x, n.y, n.x2, n.y2, n.r, n.rx, n.ry, n.width, n.height);
    for (const QPointF& p : n.points)
        seed = qHashMulti(seed, p.x(), p.y());
    // Only Text reads these fields, so other kinds skip them.
    if (n.kind == NodeKind::Text) seed = qHashMulti(seed, n.text, n.fontSize, n.fontWeight, n.letterSpacing);
    // The child count goes in before the children, so one child A and a following sibling A hash
    // differently.
    seed = qHashMulti(seed, n.children.size());
    for (const Node& c : n.children)
        seed = hashNode(c, seed);
    return seed;
}

} // namespace

std::size_t Scene::stillHash() const
{
    std::size_t seed = qHashMulti(0, width, height, fontFamilies);
    // The default movingFrom is the largest size_t, so the clamp hashes every child. With
    // movingFrom 3 and 5 children, children 0, 1 and 2 are hashed.
    const std::size_t end = std::min(movingFrom, root.children.size());
    for (std::size_t i = 0; i < end; ++i)
        seed = hashNode(root.children[i], seed);
    return seed;
}

} // namespace hl
