#include "scene/scene_render.h"

#include "scene/scene_style.h"
#include "scene/scene_text.h"

#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hl {

namespace {

using scene_detail::ResolvedStyle;

/// How far past its centre line a stroke can reach, in half widths: a miter tip reaches out to half the miter
/// limit in widths (SVG's 4 gives 2 widths), a square cap's corner to sqrt 2 half widths, anything else 1.
double reachFactor(LineCap cap, LineJoin join)
{
    if (join == LineJoin::Miter) return 4;
    if (cap == LineCap::Square) return std::sqrt(2.0);
    return 1;
}

double squaredLength(QPointF v)
{
    return QPointF::dotProduct(v, v);
}

/// The runs of consecutive segments of `path` whose control boxes come within `reach` of `point`. Stroked,
/// they give the same outline near the point as the whole path: every cut lies on a segment that stays
/// farther away, so the end the cut makes cannot reach the point either. This keeps a tap near the corner of
/// a long outline from stroking all of it.
QPainterPath nearbyPart(const QPainterPath& path, QPointF point, double reach)
{
    struct Segment {
        int element; ///< its first element: a LineTo, or a CurveTo followed by two CurveToData
        bool near;
    };
    auto at = [&](int i) { return QPointF(path.elementAt(i).x, path.elementAt(i).y); };
    QPainterPath out;
    std::vector<Segment> segments;
    const int count = path.elementCount();
    int i = 0;
    while (i < count) {
        const int start = i++;
        segments.clear();
        while (i < count && !path.elementAt(i).isMoveTo()) {
            const int size = path.elementAt(i).isCurveTo() ? 3 : 1;
            // Control points bound the segment; a zero-size QRectF would not unite, so track the extremes.
            QPointF low = at(i - 1);
            QPointF high = low;
            for (int k = i; k < i + size && k < count; ++k) {
                const QPointF p = at(k);
                low = QPointF(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
                high = QPointF(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
            }
            const bool near = point.x() >= low.x() - reach && point.x() <= high.x() + reach &&
                              point.y() >= low.y() - reach && point.y() <= high.y() + reach;
            segments.push_back({i, near});
            i += size;
        }
        const int n = static_cast<int>(segments.size());
        if (n == 0) continue;
        // Qt joins the ends of a subpath that returns to its start, so a run may continue across them.
        const bool closed = at(start) == at(std::min(i, count) - 1);
        int first = 0;
        if (closed) {
            while (first < n && segments[static_cast<size_t>(first)].near)
                ++first;
            // All of a closed subpath is near: keep it whole, so that its start stays a join.
            if (first == n) first = 0;
        }
        bool inRun = false;
        for (int k = 0; k < n; ++k) {
            const Segment& seg = segments[static_cast<size_t>(closed ? (first + k) % n : k)];
            if (!seg.near) {
                inRun = false;
                continue;
            }
            const int e = seg.element;
            if (!inRun) {
                out.moveTo(at(e - 1));
                inRun = true;
            }
            if (path.elementAt(e).isCurveTo())
                out.cubicTo(at(e), at(e + 1), at(e + 2));
            else
                out.lineTo(at(e));
        }
    }
    return out;
}

} // namespace

struct PickIndex::Entry {
    QRectF bounds;      ///< scene units, with the stroke's furthest reach
    QTransform toLocal; ///< scene units to the node's own
    QPainterPath shape; ///< node units; empty for text
    QRectF textBox;     ///< node units
    /// The stroke's centre lines flattened in scene units, where the transform's uniform scale keeps
    /// distances true, so most stroke tests are a distance check without building the stroke outline.
    QList<QPolygonF> centreLines;
    double halfWidth = 0; ///< scene units
    double reach = 0;     ///< scene units
    double localReach = 0;
    double strokeWidth = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    bool fills = false;
    bool strokes = false;
    bool isText = false;
    int tag = -1;

    bool hits(QPointF point) const
    {
        const QPointF local = toLocal.map(point);
        if (isText) return textBox.contains(local);
        if (fills && shape.contains(local)) return true;
        return strokes && strokeHits(point, local);
    }

    bool strokeHits(QPointF point, QPointF local) const
    {
        const double hw2 = halfWidth * halfWidth;
        double nearestVertex = std::numeric_limits<double>::infinity();
        for (const QPolygonF& line : centreLines) {
            for (qsizetype i = 0; i < line.size(); ++i) {
                const QPointF a = line[i];
                nearestVertex = std::min(nearestVertex, squaredLength(point - a));
                if (i + 1 == line.size()) break;
                const QPointF ab = line[i + 1] - a;
                const double len2 = squaredLength(ab);
                if (len2 <= 0) continue;
                const double t = QPointF::dotProduct(point - a, ab) / len2;
                // Beside a segment the stroke is its body, whatever the caps and joins.
                if (t > 0 && t < 1 && squaredLength(point - (a + t * ab)) <= hw2) return true;
            }
        }
        if (nearestVertex > reach * reach) return false;
        // Near a corner or an end only the real outline can tell a miter from a bevel or a butt end.
        QPainterPathStroker stroker;
        stroker.setWidth(strokeWidth);
        stroker.setCapStyle(scene_detail::qtCap(cap));
        stroker.setJoinStyle(scene_detail::qtJoin(join));
        stroker.setMiterLimit(scene_detail::kQtMiterLimit);
        return stroker.createStroke(nearbyPart(shape, local, localReach)).contains(local);
    }

    struct Builder;
};

struct PickIndex::Entry::Builder {
    std::vector<PickIndex::Entry>& entries;
    const QStringList& families;

    void visit(const Node& n, const ResolvedStyle& parent, const QTransform& parentTransform, int tag)
    {
        if (!scene_detail::isFinite(n)) return;
        const ResolvedStyle s = scene_detail::inherit(parent, n);
        const QTransform world = n.transform.isIdentity()
                                     ? parentTransform
                                     : scene_detail::qTransform(n.transform) * parentTransform;
        if (n.tag >= 0) tag = n.tag;
        if (n.kind == NodeKind::Group) {
            for (const Node& c : n.children)
                visit(c, s, world, tag);
            return;
        }
        bool invertible = false;
        const QTransform toLocal = world.inverted(&invertible);
        if (!invertible) return;
        PickIndex::Entry e;
        e.toLocal = toLocal;
        e.tag = tag;
        if (n.kind == NodeKind::Text) {
            if (n.text.isEmpty() || !(n.fontSize > 0) || !scene_detail::paints(s.fill)) return;
            const scene_detail::TextLayout layout =
                scene_detail::textLayout({families, n.text, n.fontSize, n.fontWeight, n.letterSpacing});
            e.isText = true;
            e.textBox =
                QRectF(n.x - layout.advance / 2, n.y - layout.height() / 2, layout.advance, layout.height());
            e.bounds = world.mapRect(e.textBox);
            entries.push_back(std::move(e));
            return;
        }
        e.fills = n.kind != NodeKind::Line && scene_detail::paints(s.fill);
        e.strokes = scene_detail::strokes(s);
        if (!e.fills && !e.strokes) return;
        e.shape = scene_detail::outline(n, s.fillRule);
        if (e.shape.isEmpty()) return;
        double localReach = 0;
        if (e.strokes) {
            // The transforms are rotations and uniform scales, so one factor converts every length.
            const double scale = std::sqrt(std::fabs(world.determinant()));
            e.strokeWidth = s.strokeWidth;
            e.cap = s.cap;
            e.join = s.join;
            localReach = s.strokeWidth / 2 * reachFactor(s.cap, s.join);
            e.halfWidth = s.strokeWidth / 2 * scale;
            e.reach = localReach * scale;
            e.localReach = localReach;
            e.centreLines = e.shape.toSubpathPolygons(world);
        }
        e.bounds = world.mapRect(
            e.shape.controlPointRect().adjusted(-localReach, -localReach, localReach, localReach));
        entries.push_back(std::move(e));
    }
};

PickIndex::PickIndex(const Scene& scene)
{
    Entry::Builder builder{m_entries, scene.fontFamilies};
    builder.visit(scene.root, scene_detail::rootStyle(), QTransform(), -1);
}

PickIndex::~PickIndex() = default;
PickIndex::PickIndex(PickIndex&&) noexcept = default;
PickIndex& PickIndex::operator=(PickIndex&&) noexcept = default;

std::optional<int> PickIndex::pickAt(QPointF point) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!it->bounds.contains(point) || !it->hits(point)) continue;
        // The topmost shape under the point answers, even when it has no tag (it covers what is below).
        if (it->tag < 0) return std::nullopt;
        return it->tag;
    }
    return std::nullopt;
}

namespace {

/// Hands each leaf's reach in its own units to `sink`, with the transform that places it in the scene.
template <class Sink>
void visitReach(const Node& n, const ResolvedStyle& parent, const QTransform& parentTransform,
                const QStringList& families, Sink& sink)
{
    if (!scene_detail::isFinite(n)) return;
    const ResolvedStyle s = scene_detail::inherit(parent, n);
    const QTransform world =
        n.transform.isIdentity() ? parentTransform : scene_detail::qTransform(n.transform) * parentTransform;
    if (n.kind == NodeKind::Group) {
        for (const Node& c : n.children)
            visitReach(c, s, world, families, sink);
        return;
    }
    if (n.kind == NodeKind::Text) {
        if (n.text.isEmpty() || !(n.fontSize > 0)) return;
        const scene_detail::TextLayout layout =
            scene_detail::textLayout({families, n.text, n.fontSize, n.fontWeight, n.letterSpacing});
        // Glyphs may reach a little past their advance and line box; a quarter of the size covers that.
        const double slack = n.fontSize / 4;
        sink(world,
             QRectF(n.x - layout.advance / 2, n.y - layout.height() / 2, layout.advance, layout.height())
                 .adjusted(-slack, -slack, slack, slack));
        return;
    }
    const QPainterPath shape = scene_detail::outline(n, s.fillRule);
    if (shape.isEmpty()) return;
    const double reach = scene_detail::strokes(s) ? s.strokeWidth / 2 * reachFactor(s.cap, s.join) : 0;
    sink(world, shape.controlPointRect().adjusted(-reach, -reach, reach, reach));
}

} // namespace

std::vector<QRectF> paintedBounds(const Scene& scene, std::size_t from, std::size_t to, double slice)
{
    std::vector<QRectF> out;
    const ResolvedStyle root = scene_detail::inherit(scene_detail::rootStyle(), scene.root);
    const QTransform rootTransform = scene_detail::qTransform(scene.root.transform);
    to = std::min(to, scene.root.children.size());
    for (std::size_t i = from; i < to; ++i) {
        QRectF bounds;
        auto sink = [&](const QTransform& world, const QRectF& local) {
            const bool across = local.width() >= local.height();
            const double length = across ? local.width() : local.height();
            const int pieces = slice > 0 ? std::clamp(static_cast<int>(std::ceil(length / slice)), 1, 64) : 1;
            if (pieces == 1) {
                bounds |= world.mapRect(local);
                return;
            }
            // Cut along the shape's own length: under a rotation each piece's box stays near the shape.
            const double step = length / pieces;
            for (int k = 0; k < pieces; ++k) {
                const QRectF piece = across
                                         ? QRectF(local.left() + k * step, local.top(), step, local.height())
                                         : QRectF(local.left(), local.top() + k * step, local.width(), step);
                out.push_back(world.mapRect(piece));
            }
        };
        visitReach(scene.root.children[i], root, rootTransform, scene.fontFamilies, sink);
        if (!bounds.isEmpty()) out.push_back(bounds);
    }
    return out;
}

std::optional<int> pickAt(const Scene& scene, QPointF point)
{
    return PickIndex(scene).pickAt(point);
}

} // namespace hl
