/*
 * Resolves the style in force at each node and turns node geometry and style into Qt objects, for
 * the painter, the SVG writer and the hit tester alike. rootStyle supplies SVG's initial values.
 * inherit copies the parent and overrides only what the node sets, keeping pointers into the
 * node's strings, so a resolved style is valid only while its scene lives. Backends call isFinite
 * before outline or qTransform read a node's numbers. The pen helpers translate caps, joins and
 * dash arrays into Qt's conventions.
 */
#include "scene/scene_style.h"

#include "scene/scene_render.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace hl::scene_detail {

namespace {

// Function-local statics give the default colours a fixed address that ResolvedStyle can point at
// for the whole run.
const QString& black()
{
    static const QString s = QStringLiteral("#000000");
    return s;
}

const QString& none()
{
    static const QString s = kNoPaint;
    return s;
}

bool finite(double v)
{
    return std::isfinite(v);
}

} // namespace

ResolvedStyle rootStyle()
{
    ResolvedStyle s;
    s.fill = &black();
    s.stroke = &none();
    return s;
}

ResolvedStyle inherit(const ResolvedStyle& parent, const Node& node)
{
    // The colour and dash pointers taken below point into node.style, so the result must not
    // outlive the node.
    ResolvedStyle s = parent;
    const Style& own = node.style;
    if (own.fill) s.fill = &*own.fill;
    if (own.stroke) s.stroke = &*own.stroke;
    if (own.strokeWidth) s.strokeWidth = *own.strokeWidth;
    if (own.lineCap) s.cap = *own.lineCap;
    if (own.lineJoin) s.join = *own.lineJoin;
    if (own.dashArray) s.dashes = &*own.dashArray;
    if (own.fillRule) s.fillRule = *own.fillRule;
    // Opacity accumulates down the tree: a parent at 0.5 and a node at 0.4 give 0.2, while a node
    // opacity of 2 counts as 1.
    s.opacity *= std::clamp(node.opacity, 0.0, 1.0);
    return s;
}

// Each Qt call below applies to points before the ones already in m, so a point is scaled, then
// rotated about (cx, cy), then translated. With scale 2 and tx 10, (1, 0) becomes (2, 0) and then
// (12, 0). Identity parts are skipped.
QTransform qTransform(const Transform& t)
{
    QTransform m;
    if (t.tx != 0 || t.ty != 0) m.translate(t.tx, t.ty);
    if (t.angle != 0) {
        m.translate(t.cx, t.cy);
        m.rotate(t.angle);
        m.translate(-t.cx, -t.cy);
    }
    if (t.scale != 1) m.scale(t.scale, t.scale);
    return m;
}

// Written as a negated conjunction so that NaN fails as well as infinity. The default branch
// covers circles, ellipses, lines and rects. A path's data string is not checked here.
bool isFinite(const Node& n)
{
    const Transform& t = n.transform;
    if (!(finite(t.tx) && finite(t.ty) && finite(t.angle) && finite(t.cx) && finite(t.cy) && finite(t.scale)))
        return false;
    switch (n.kind) {
    case NodeKind::Group:
    case NodeKind::Path:
        return true;
    case NodeKind::Polygon:
    case NodeKind::Polyline:
        return std::all_of(n.points.begin(), n.points.end(),
                           [](const QPointF& p) { return finite(p.x()) && finite(p.y()); });
    case NodeKind::Text:
        return finite(n.x) && finite(n.y) && finite(n.fontSize) && finite(n.letterSpacing);
    default:
        return finite(n.x) && finite(n.y) && finite(n.x2) && finite(n.y2) && finite(n.r) && finite(n.rx) &&
               finite(n.ry) && finite(n.width) && finite(n.height);
    }
}

// A radius of zero or less takes the other one, and each is capped at half its side. With rx -3,
// ry 5, width 4 and height 20, rx becomes 5 and the result is (2, 5).
QSizeF rectRadii(const Node& n)
{
    double rx = std::max(0.0, n.rx);
    double ry = std::max(0.0, n.ry);
    if (rx == 0) rx = ry;
    if (ry == 0) ry = rx;
    return {std::min(rx, n.width / 2), std::min(ry, n.height / 2)};
}

// Zero or negative radii and sizes leave the path empty, and callers treat an empty path as
// nothing to draw or hit.
QPainterPath outline(const Node& n, FillRule rule)
{
    QPainterPath path;
    switch (n.kind) {
    case NodeKind::Group:
    case NodeKind::Text:
        return path;
    case NodeKind::Path: {
        path = cachedSvgPath(n.d);
        if (rule == FillRule::EvenOdd) path.setFillRule(Qt::OddEvenFill);
        return path;
    }
    case NodeKind::Circle:
        if (n.r > 0) path.addEllipse(QPointF(n.x, n.y), n.r, n.r);
        break;
    case NodeKind::Ellipse:
        if (n.rx > 0 && n.ry > 0) path.addEllipse(QPointF(n.x, n.y), n.rx, n.ry);
        break;
    case NodeKind::Line:
        path.moveTo(n.x, n.y);
        path.lineTo(n.x2, n.y2);
        break;
    case NodeKind::Rect:
        if (n.width > 0 && n.height > 0) {
            const QSizeF r = rectRadii(n);
            path.addRoundedRect(QRectF(n.x, n.y, n.width, n.height), r.width(), r.height(), Qt::AbsoluteSize);
        }
        break;
    case NodeKind::Polygon:
    case NodeKind::Polyline:
        if (n.points.size() >= 2) {
            path.addPolygon(QPolygonF(QList<QPointF>(n.points.begin(), n.points.end())));
            if (n.kind == NodeKind::Polygon) path.closeSubpath();
        }
        break;
    }
    path.setFillRule(rule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return path;
}

QPen scenePen(const QColor& color, const ResolvedStyle& style, double width)
{
    QPen pen(QBrush(color), width, Qt::SolidLine, qtCap(style.cap), qtJoin(style.join));
    pen.setMiterLimit(kQtMiterLimit);
    const QList<qreal> dashes = qtDashPattern(style.dashes, width);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    return pen;
}

Qt::PenCapStyle qtCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Round:
        return Qt::RoundCap;
    case LineCap::Square:
        return Qt::SquareCap;
    case LineCap::Butt:
        break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle qtJoin(LineJoin join)
{
    switch (join) {
    case LineJoin::Round:
        return Qt::RoundJoin;
    case LineJoin::Bevel:
        return Qt::BevelJoin;
    case LineJoin::Miter:
        break;
    }
    // Past the limit SVG falls back to a bevel; Qt's plain miter join would clip the tip instead.
    return Qt::SvgMiterJoin;
}

QList<qreal> qtDashPattern(const std::vector<double>* dashes, double strokeWidth)
{
    QList<qreal> pattern;
    // A zero width returns a solid line before any division by the width.
    if (dashes == nullptr || dashes->empty() || strokeWidth <= 0) return pattern;
    double total = 0;
    for (double d : *dashes) {
        // A negative, NaN or infinite entry makes the whole line solid rather than dropping just
        // that entry.
        if (!(d >= 0) || !std::isfinite(d)) return pattern;
        total += d;
    }
    if (total <= 0) return pattern;
    // An odd count is written twice so that dashes and gaps alternate. At width 2, [5, 3, 1]
    // becomes 2.5, 1.5, 0.5, 2.5, 1.5, 0.5.
    const int repeats = dashes->size() % 2 == 1 ? 2 : 1;
    pattern.reserve(static_cast<qsizetype>(dashes->size()) * repeats);
    for (int r = 0; r < repeats; ++r)
        for (double d : *dashes)
            pattern.append(d / strokeWidth);
    return pattern;
}

} // namespace hl::scene_detail
