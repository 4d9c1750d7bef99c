#include "scene/scene_render.h"

#include "scene/capsule_fill.h"
#include "scene/coverage_cache.h"
#include "scene/scene_style.h"
#include "scene/scene_text.h"
#include "util/css_color.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRgba64>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace hl {

namespace {

using scene_detail::ResolvedStyle;

/// Device width just over a pixel: thinner strokes would take Qt's hairline path (see drawShape).
constexpr double kHairline = 1.01;

/// Pens up to this many device pixels wide go to Qt's hairline rasteriser, whose caps are no discs.
constexpr double kHairlinePen = 1.001;

/// Moving lines up to this many device pixels wide end square rather than round (see drawLine).
constexpr double kSquareCapPen = 1.5;

/// The widest band, across a translucent thin line's length, that it is drawn in at once, in device pixels:
/// its spans stay under the count Qt shares out to its thread pool (see drawThinLine).
constexpr double kThinLineBandPx = 24;

/// Whether the node's outline has only straight segments.
bool isStraight(const Node& n)
{
    switch (n.kind) {
    case NodeKind::Line:
    case NodeKind::Polygon:
    case NodeKind::Polyline:
        return true;
    case NodeKind::Rect:
        return scene_detail::rectRadii(n).isEmpty();
    case NodeKind::Path: {
        const QPainterPath path = cachedSvgPath(n.d);
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).isCurveTo()) return false;
        return true;
    }
    case NodeKind::Circle:
    case NodeKind::Ellipse:
    case NodeKind::Group:
    case NodeKind::Text:
        break;
    }
    return false;
}

/// The colour as Qt's raster engine takes it: premultiplied at 16 bits, then brought to 8. Pixels blended
/// past the painter use it, so that they come out as the painter's own would.
QRgb rasterColor(const QColor& color)
{
    return qPremultiply(color.rgba64()).toArgb32();
}

/// Rotated text up to this many device pixels high is drawn from cached images (see TextImage).
constexpr double kMaxImageTextPixels = 64;

// The palette hands the same few colour strings to hundreds of nodes, so a colour is parsed again only when
// its string differs from the one parsed last (compared by the shared string data, which is stable while the
// const scene is drawn).
class ColorMemo {
public:
    QColor operator()(const QString& s)
    {
        if (s.constData() != m_data || s.size() != m_size) {
            m_data = s.constData();
            m_size = s.size();
            m_color = cssColor(s);
        }
        return m_color;
    }

private:
    const QChar* m_data = nullptr;
    qsizetype m_size = -1;
    QColor m_color;
};

struct PenKey {
    QRgb color = 0;
    double width = -1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    const std::vector<double>* dashes = nullptr;
    bool operator==(const PenKey&) const = default;
};

class ScenePainter {
public:
    /// `coverage`, when given, serves the shapes drawn until stopCaching().
    ScenePainter(QPainter& painter, const QStringList& families, CoverageCache* coverage)
        : m_p(painter)
        , m_families(families)
        , m_transform(painter.worldTransform())
    {
        // Widths are judged in device pixels (see drawShape), which a high-density screen makes more of than
        // the painter's own units.
        const double world = std::fabs(painter.worldTransform().determinant());
        if (world > 0)
            m_devicePerWorld = std::sqrt(std::fabs(painter.deviceTransform().determinant()) / world);
        // A painter clipped to one rectangle of a repaint (see paintRectByRect) passes by what lies outside
        // it: Qt would rasterise a whole shape only to clip all of it away.
        if (painter.hasClipping()) m_visible = painter.worldTransform().mapRect(painter.clipBoundingRect());
        QImage* target = coverage ? coverageTarget(painter) : nullptr;
        if (target) {
            m_coverage = coverage;
            if (coverage->beginFrame(target->size(), painter.worldTransform())) m_target = target;
        }
    }

    void draw(const Node& node, const ResolvedStyle& parent, const QTransform& parentTransform)
    {
        if (!scene_detail::isFinite(node)) return;
        const ResolvedStyle style = scene_detail::inherit(parent, node);
        // Opacities only multiply, so nothing below a fully transparent node can show.
        if (style.opacity <= 0) return;
        const QTransform transform = node.transform.isIdentity()
                                         ? parentTransform
                                         : scene_detail::qTransform(node.transform) * parentTransform;
        if (node.kind == NodeKind::Group) {
            for (const Node& child : node.children)
                draw(child, style, transform);
        } else if (node.kind == NodeKind::Text) {
            drawText(node, style, transform);
        } else {
            drawShape(node, style, transform);
        }
    }

    /// Draws the rest directly, and lets the coverage cache go of what this frame did not use.
    void stopCaching()
    {
        if (m_coverage) m_coverage->endFrame();
        m_coverage = nullptr;
        m_target = nullptr;
    }

    /// What follows moves every second: round lines and discs are blended straight into the pixels where the
    /// painter allows it (see fillCapsule), elsewhere round caps of opaque lines are drawn as discs (see
    /// drawLine).
    void beginMoving()
    {
        m_discCaps = true;
        m_direct = directPixels(m_p);
    }

    /// The root's children [from, to) as drawing the root would draw them.
    void drawChildren(const Node& root, std::size_t from, std::size_t to, const QTransform& parentTransform)
    {
        if (!scene_detail::isFinite(root)) return;
        const ResolvedStyle style = scene_detail::inherit(scene_detail::rootStyle(), root);
        if (style.opacity <= 0) return;
        const QTransform transform = root.transform.isIdentity()
                                         ? parentTransform
                                         : scene_detail::qTransform(root.transform) * parentTransform;
        for (std::size_t i = from; i < to && i < root.children.size(); ++i)
            draw(root.children[i], style, transform);
    }

private:
    void setTransform(const QTransform& t)
    {
        if (t != m_transform) {
            m_p.setWorldTransform(t);
            m_transform = t;
        }
    }

    /// The colour at the node's effective opacity; invalid when it would not show.
    static QColor faded(QColor c, double opacity)
    {
        if (opacity < 1) c.setAlphaF(static_cast<float>(c.alphaF() * opacity));
        return c.alpha() > 0 ? c : QColor();
    }

    void setBrush(const QColor& c)
    {
        const QRgb key = c.isValid() ? c.rgba() : 0;
        if (key == m_brushKey) return;
        m_brushKey = key;
        if (key == 0)
            m_p.setBrush(Qt::NoBrush);
        else
            m_p.setBrush(c);
    }

    void setPen(const QColor& c, const ResolvedStyle& s, double width)
    {
        PenKey key;
        if (c.isValid()) key = PenKey{c.rgba(), width, s.cap, s.join, s.dashes};
        if (key == m_penKey) return;
        m_penKey = key;
        if (!c.isValid()) {
            m_p.setPen(Qt::NoPen);
            return;
        }
        m_p.setPen(scene_detail::scenePen(c, s, width));
    }

    void drawShape(const Node& n, const ResolvedStyle& s, const QTransform& transform)
    {
        const bool fillable = n.kind != NodeKind::Line;
        const QColor fill =
            fillable && scene_detail::paints(s.fill) ? faded(m_fill(*s.fill), s.opacity) : QColor();
        QColor stroke = scene_detail::strokes(s) ? faded(m_stroke(*s.stroke), s.opacity) : QColor();
        if (!fill.isValid() && !stroke.isValid()) return;
        if (!hasArea(n)) return;
        const double pixelsPerUnit = std::sqrt(std::fabs(transform.determinant())) * m_devicePerWorld;
        if (!m_visible.isNull() && !reaches(n, s, transform, pixelsPerUnit)) return;
        if (m_direct && fillDirectly(n, s, transform, fill, stroke)) return;
        setTransform(transform);
        double width = s.strokeWidth;
        if (stroke.isValid() && width * pixelsPerUnit <= kHairline && isStraight(n)) {
            // Qt draws strokes of a pixel or less with a hairline rasteriser that shows any such width as one
            // full pixel and blends twice where lines meet. A straight outline drawn a little over a pixel
            // wide, its alpha lowered to keep the ink of the real width, goes through Qt's exact line
            // rasteriser at no extra cost and looks as SVG renderers draw it. Curves stay on the hairline
            // rasteriser: exact strokes of curves cost Qt ten times as much, over 100 µs for one sector of a
            // ring.
            stroke.setAlphaF(static_cast<float>(stroke.alphaF() * width * pixelsPerUnit / kHairline));
            width = kHairline / pixelsPerUnit;
        }
        const Qt::FillRule rule = s.fillRule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill;

        QPainterPath fillPath;
        QPainterPath strokePath;
        if (n.kind == NodeKind::Path) {
            const QPainterPath path = cachedSvgPath(n.d);
            if (path.isEmpty()) return;
            fillPath = path;
            if (rule == Qt::OddEvenFill) fillPath.setFillRule(Qt::OddEvenFill);
            // Wide strokes of curves are drawn along chords (see flattenedSvgPath).
            const bool chords = stroke.isValid() && width * pixelsPerUnit > 1;
            strokePath = chords ? scene_detail::flattenedSvgPath(n.d, pixelsPerUnit) : path;
        }
        if (fill.isValid()) {
            const Shape shape{n, false, rule, 0, s, &fillPath};
            if (!paintCached(shape, fill, pixelsPerUnit)) {
                setBrush(fill);
                setPen(QColor(), s, width);
                issue(m_p, shape);
            }
        }
        if (stroke.isValid()) {
            const Shape shape{n, true, rule, width, s, &strokePath, m_discCaps, m_visible};
            if (!paintCached(shape, stroke, pixelsPerUnit)) {
                setBrush(QColor());
                setPen(stroke, s, width);
                issue(m_p, shape);
            }
        }
    }

    /// Where the moving layer's round shapes can be blended straight into pixels.
    struct DirectPixels {
        QImage* image = nullptr;
        QTransform toDevice; ///< from the painter's world to the image's pixels
        QList<QRect> clip;   ///< the pixels the painter may touch, in the image
    };

    /// The image beneath the painter when it takes plain source-over blends everywhere it may paint, and
    /// that is a rectangle or a few of whole pixels (the repaint's and the painter's own clip); else none,
    /// and Qt draws.
    static std::optional<DirectPixels> directPixels(QPainter& p)
    {
        QPaintEngine* engine = p.paintEngine();
        if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
        // A widget's painter paints into its window's backing store: that image, not the widget.
        QPaintDevice* device = engine->paintDevice();
        if (!device || device->devType() != QInternal::Image) return std::nullopt;
        auto* image = static_cast<QImage*>(device);
        // Written through a shared copy, the pixels would go to a detached image the painter never sees.
        if ((image->format() != QImage::Format_RGB32 &&
             image->format() != QImage::Format_ARGB32_Premultiplied) ||
            !image->isDetached())
            return std::nullopt;
        if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1 ||
            !p.testRenderHint(QPainter::Antialiasing))
            return std::nullopt;
        bool invertible = false;
        const QTransform toDevice = p.worldTransform().inverted(&invertible) * p.deviceTransform();
        if (!invertible) return std::nullopt;
        QRegion area(image->rect());
        const QRegion system = engine->systemClip();
        if (!system.isEmpty()) area &= system;
        if (p.hasClipping()) {
            if (p.clipRegion().rectCount() != 1) return std::nullopt;
            const QRectF clip = p.deviceTransform().mapRect(p.clipBoundingRect());
            const QRect whole(QPoint(qRound(clip.left()), qRound(clip.top())),
                              QPoint(qRound(clip.right()) - 1, qRound(clip.bottom()) - 1));
            const QRectF back(whole);
            constexpr double kSlack = 1e-6;
            if (std::abs(back.left() - clip.left()) > kSlack || std::abs(back.top() - clip.top()) > kSlack ||
                std::abs(back.right() - clip.right()) > kSlack ||
                std::abs(back.bottom() - clip.bottom()) > kSlack)
                return std::nullopt;
            area &= whole;
        }
        return DirectPixels{image, toDevice, QList<QRect>(area.begin(), area.end())};
    }

    /// Draws a round-capped solid line or a plain disc straight into the pixels; false when it is neither or
    /// its transform would not keep it round, and Qt must draw it.
    bool fillDirectly(const Node& n, const ResolvedStyle& s, const QTransform& transform, const QColor& fill,
                      const QColor& stroke)
    {
        const QTransform device = transform * m_direct->toDevice;
        // Turned and scaled alike along both axes: a disc stays a disc.
        const double scale = std::hypot(device.m11(), device.m12());
        constexpr double kSlack = 1e-9;
        if (device.type() > QTransform::TxRotate || std::abs(device.m11() - device.m22()) > kSlack * scale ||
            std::abs(device.m12() + device.m21()) > kSlack * scale || !(scale > 0))
            return false;
        QPointF a;
        QPointF b;
        double radius = 0;
        QColor color;
        if (n.kind == NodeKind::Line && stroke.isValid() && s.cap == LineCap::Round &&
            scene_detail::qtDashPattern(s.dashes, s.strokeWidth).isEmpty() &&
            s.strokeWidth * scale > kHairline) {
            a = device.map(QPointF(n.x, n.y));
            b = device.map(QPointF(n.x2, n.y2));
            radius = s.strokeWidth * scale / 2;
            color = stroke;
        } else if (n.kind == NodeKind::Circle && fill.isValid() && !stroke.isValid()) {
            a = b = device.map(QPointF(n.x, n.y));
            radius = n.r * scale;
            color = fill;
        } else {
            return false;
        }
        const QRgb premultiplied = rasterColor(color);
        for (const QRect& r : m_direct->clip)
            fillCapsule(*m_direct->image, r, a, b, radius, premultiplied);
        return true;
    }

    /// One fill or one stroke of a leaf, as a QPainter call.
    struct Shape {
        const Node& n;
        bool stroke;
        Qt::FillRule rule;
        double width; ///< of the stroke
        const ResolvedStyle& s;
        const QPainterPath* path; ///< for a path: what to fill or stroke
        bool discCaps = false;    ///< see drawLine
        QRectF visible{};         ///< for discCaps: what may show, in device px; null when all
    };

    /// Whether SVG draws anything for the node's geometry (a zero radius or size draws nothing).
    static bool hasArea(const Node& n)
    {
        switch (n.kind) {
        case NodeKind::Circle:
            return n.r > 0;
        case NodeKind::Ellipse:
            return n.rx > 0 && n.ry > 0;
        case NodeKind::Rect:
            return n.width > 0 && n.height > 0;
        case NodeKind::Polygon:
        case NodeKind::Polyline:
            return n.points.size() >= 2;
        case NodeKind::Line:
        case NodeKind::Path:
        case NodeKind::Group:
        case NodeKind::Text:
            break;
        }
        return true;
    }

    /// Draws the shape with the painter's present brush and pen. The direct path and the coverage cache both
    /// draw through here, so that the cache rasterises exactly what the direct path would.
    static void issue(QPainter& p, const Shape& shape)
    {
        const Node& n = shape.n;
        switch (n.kind) {
        case NodeKind::Circle:
            p.drawEllipse(QPointF(n.x, n.y), n.r, n.r);
            break;
        case NodeKind::Ellipse:
            p.drawEllipse(QPointF(n.x, n.y), n.rx, n.ry);
            break;
        case NodeKind::Rect: {
            const QRectF rect(n.x, n.y, n.width, n.height);
            const QSizeF radii = scene_detail::rectRadii(n);
            if (radii.width() > 0 && radii.height() > 0)
                p.drawRoundedRect(rect, radii.width(), radii.height(), Qt::AbsoluteSize);
            else
                p.drawRect(rect);
            break;
        }
        case NodeKind::Line:
            if (shape.discCaps)
                drawLine(p, QLineF(n.x, n.y, n.x2, n.y2), shape.visible);
            else
                p.drawLine(QLineF(n.x, n.y, n.x2, n.y2));
            break;
        case NodeKind::Polygon:
            p.drawPolygon(n.points.data(), static_cast<int>(n.points.size()), shape.rule);
            break;
        case NodeKind::Polyline:
            // A polyline fills as if closed but its stroke stays open.
            if (shape.stroke)
                p.drawPolyline(n.points.data(), static_cast<int>(n.points.size()));
            else
                p.drawPolygon(n.points.data(), static_cast<int>(n.points.size()), shape.rule);
            break;
        case NodeKind::Path:
        case NodeKind::Text: // its glyph outlines
            p.drawPath(*shape.path);
            break;
        case NodeKind::Group:
            break;
        }
    }

    /// A round cap sends Qt's stroker to its general path filler, which costs a long line (a hand) six times
    /// what a flat-capped line costs on its own line rasteriser. What moves every second, where it cannot be
    /// blended straight into the pixels (see fillDirectly), is therefore drawn, when opaque and solid, as a
    /// flat line with a disc on each end: the same shape, and where line and disc
    /// overlap an opaque colour shows no seam (the fringe pixels there differ by a few levels at most from
    /// one stroke). Translucent or dashed lines keep the stroker, where an overlap would show; the still
    /// picture keeps it too, drawn once a minute and the same through the coverage cache as without it.
    /// Under a clip (one rectangle of a second's repaint) Qt rasterises a line along its whole length and a
    /// disc wherever it lies before clipping them: only the piece of the line that can reach `visible`, and
    /// the discs that can, are drawn.
    ///
    /// A line little over a pixel wide (thin hands, every hand of a thumbnail) ends in a square instead: its
    /// cap then differs from a round one by a fraction of a pixel's area, and stays on the line rasteriser
    /// whatever its alpha.
    static void drawLine(QPainter& p, const QLineF& line, const QRectF& visible)
    {
        const QPen pen = p.pen();
        if (pen.capStyle() != Qt::RoundCap || pen.style() != Qt::SolidLine ||
            pen.brush().style() != Qt::SolidPattern || !pen.color().isValid() ||
            pen.widthF() * pixelScale(p) <= kHairlinePen) {
            p.drawLine(line);
            return;
        }
        if (pen.widthF() * largestScale(p.deviceTransform()) <= kSquareCapPen) {
            drawThinLine(p, line, visible);
            return;
        }
        if (pen.color().alpha() != 255) {
            p.drawLine(line);
            return;
        }
        const QTransform& transform = p.worldTransform();
        const double r = pen.widthF() / 2;
        // Half the width in device px, at the stretch's largest, and a pixel of antialiasing beyond it.
        const double reach = r * largestScale(transform) + 2;
        const QRectF area = visible.isNull() ? QRectF() : visible.adjusted(-reach, -reach, reach, reach);
        const QLineF device = transform.map(line);
        const auto seen = [&](const QPointF& end) { return area.isNull() || area.contains(end); };
        const QBrush brush = p.brush();
        QPen flat = pen;
        flat.setCapStyle(Qt::FlatCap);
        p.setPen(flat);
        if (area.isNull()) {
            p.drawLine(line);
        } else if (const std::optional<std::pair<double, double>> piece = clipLine(device, area)) {
            // Every pixel of the visible rectangle the band covers lies within half its width of a point of
            // the centre line inside `area`; the cut ends lie beyond the rectangle by a pixel and more.
            p.drawLine(QLineF(line.pointAt(piece->first), line.pointAt(piece->second)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(pen.color());
        if (seen(device.p1())) p.drawEllipse(line.p1(), r, r);
        if (line.p2() != line.p1() && seen(device.p2())) p.drawEllipse(line.p2(), r, r);
        p.setPen(pen);
        p.setBrush(brush);
    }

    /// A thin line with square ends: drawn on by half its width at each end, flat. Qt blends the rows of a
    /// translucent line over about a hundred rows on its thread pool, two threads woken for a second hand;
    /// such a line is drawn band by band across its length, each band under a clip of its own and only the
    /// piece of the line that reaches it drawn there, so that no pixel is drawn twice or differently.
    static void drawThinLine(QPainter& p, const QLineF& line, const QRectF& visible)
    {
        const QPen pen = p.pen();
        const double length = line.length();
        if (length <= 0) {
            QPen square = pen;
            square.setCapStyle(Qt::SquareCap);
            p.setPen(square);
            p.drawLine(line);
            p.setPen(pen);
            return;
        }
        const QPointF half = (line.p2() - line.p1()) * (pen.widthF() / 2 / length);
        const QLineF whole(line.p1() - half, line.p2() + half);
        const QTransform transform = p.worldTransform();
        const QLineF device = transform.map(whole);
        const bool across = std::abs(device.dx()) >= std::abs(device.dy());
        const double along = across ? std::abs(device.dx()) : std::abs(device.dy());
        QPen flat = pen;
        flat.setCapStyle(Qt::FlatCap);
        if (pen.color().alpha() == 255 || along <= kThinLineBandPx) {
            p.setPen(flat);
            p.drawLine(whole);
            p.setPen(pen);
            return;
        }
        const double reach = pen.widthF() * largestScale(transform) / 2 + 2;
        const QRect bounds = QRectF(device.p1(), device.p2())
                                 .normalized()
                                 .adjusted(-reach, -reach, reach, reach)
                                 .toAlignedRect();
        const int bands = static_cast<int>(std::ceil(along / kThinLineBandPx));
        const double start = across ? std::min(device.x1(), device.x2()) : std::min(device.y1(), device.y2());
        for (int i = 0; i < bands; ++i) {
            // Whole pixels, so that every pixel lies in one band; the first and last reach past the ends.
            const int from = i == 0 ? (across ? bounds.left() : bounds.top())
                                    : static_cast<int>(std::lround(start + along * i / bands));
            const int to = i == bands - 1 ? (across ? bounds.right() : bounds.bottom()) + 1
                                          : static_cast<int>(std::lround(start + along * (i + 1) / bands));
            const QRect band = across ? QRect(from, bounds.top(), to - from, bounds.height())
                                      : QRect(bounds.left(), from, bounds.width(), to - from);
            if (band.isEmpty() || (!visible.isNull() && !visible.intersects(band))) continue;
            const std::optional<std::pair<double, double>> piece =
                clipLine(device, QRectF(band).adjusted(-reach, -reach, reach, reach));
            if (!piece) continue;
            p.save();
            p.resetTransform();
            p.setClipRect(band, Qt::IntersectClip);
            p.setWorldTransform(transform);
            p.setPen(flat);
            p.drawLine(QLineF(whole.pointAt(piece->first), whole.pointAt(piece->second)));
            p.restore();
        }
    }

    /// The part [t0, t1] of `line` (0 its start, 1 its end) inside `area` (Liang–Barsky), if any.
    static std::optional<std::pair<double, double>> clipLine(const QLineF& line, const QRectF& area)
    {
        double t0 = 0;
        double t1 = 1;
        const double dx = line.dx();
        const double dy = line.dy();
        const std::array<std::pair<double, double>, 4> edges{{{-dx, line.x1() - area.left()},
                                                              {dx, area.right() - line.x1()},
                                                              {-dy, line.y1() - area.top()},
                                                              {dy, area.bottom() - line.y1()}}};
        for (const auto& [towards, room] : edges) {
            if (towards == 0) {
                if (room < 0) return std::nullopt;
                continue;
            }
            const double t = room / towards;
            if (towards < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1) return std::nullopt;
        }
        return std::pair{t0, t1};
    }

    static double largestScale(const QTransform& t)
    {
        return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    }

    /// Device pixels a unit: on a screen of two pixels a point, twice what the world transform says.
    static double pixelScale(const QPainter& p)
    {
        return std::sqrt(std::fabs(p.deviceTransform().determinant()));
    }

    /// Whether the node may paint inside the visible rectangle: its extent, grown by the farthest a stroke's
    /// mitre can reach and a pixel of antialiasing.
    bool reaches(const Node& n, const ResolvedStyle& s, const QTransform& transform,
                 double pixelsPerUnit) const
    {
        const QPainterPath path = n.kind == NodeKind::Path ? cachedSvgPath(n.d) : QPainterPath();
        const double spread =
            (scene_detail::strokes(s) ? scene_detail::kQtMiterLimit * s.strokeWidth * pixelsPerUnit : 0) + 2;
        const QRectF box =
            transform.mapRect(localBounds(n, &path)).adjusted(-spread, -spread, spread, spread);
        return box.intersects(m_visible);
    }

    static QRectF localBounds(const Shape& shape) { return localBounds(shape.n, shape.path); }

    /// The node's extent in its own units, strokes not included.
    static QRectF localBounds(const Node& n, const QPainterPath* path)
    {
        switch (n.kind) {
        case NodeKind::Circle:
            return {n.x - n.r, n.y - n.r, 2 * n.r, 2 * n.r};
        case NodeKind::Ellipse:
            return {n.x - n.rx, n.y - n.ry, 2 * n.rx, 2 * n.ry};
        case NodeKind::Rect:
            return {n.x, n.y, n.width, n.height};
        case NodeKind::Line:
            return QRectF(QPointF(n.x, n.y), QPointF(n.x2, n.y2)).normalized();
        case NodeKind::Polygon:
        case NodeKind::Polyline:
            return QPolygonF(QList<QPointF>(n.points.begin(), n.points.end())).boundingRect();
        case NodeKind::Path:
        case NodeKind::Text:
            return path ? path->controlPointRect() : QRectF();
        case NodeKind::Group:
            break;
        }
        return {};
    }

    /// Draws the shape through the coverage cache, when the painter allows it; false when it must be drawn
    /// directly.
    bool paintCached(const Shape& shape, const QColor& color, double pixelsPerUnit)
    {
        if (!m_target) return false;
        // Strokes of a pixel or less go to Qt's hairline rasteriser, which blends the pixel where two of its
        // segments meet twice, so such a pixel's coverage is not quite one number: kept as one, it may come
        // out a few shades off (at most 8 in 255 on the dial's rings, on a pixel or two per segment). That is
        // unseen, and drawing the rings' outlines directly costs more than all the other shapes of a dial
        // from the cache.
        const Node& n = shape.n;
        scene_detail::CoverageKey key;
        key.kind = n.kind;
        key.x = n.x;
        key.y = n.y;
        key.x2 = n.x2;
        key.y2 = n.y2;
        key.r = n.r;
        key.rx = n.rx;
        key.ry = n.ry;
        key.width = n.width;
        key.height = n.height;
        if (n.kind == NodeKind::Text) {
            // The outline of the shaped text in font units, placed by the matrix.
            key.d = n.text;
            key.families = m_families;
            key.r = n.fontSize;
            key.width = n.fontWeight;
            key.height = n.letterSpacing;
        } else {
            key.d = n.d;
        }
        key.points = n.points;
        key.stroke = shape.stroke;
        key.rule = shape.rule == Qt::OddEvenFill ? FillRule::EvenOdd : FillRule::NonZero;
        if (shape.stroke) {
            key.penWidth = shape.width;
            key.cap = shape.s.cap;
            key.join = shape.s.join;
            if (shape.s.dashes) key.dashes = *shape.s.dashes;
        }
        key.matrix = m_p.deviceTransform();
        key.device = m_target->size();

        // Miters reach furthest from the outline, the miter limit times half the width; twice that leaves
        // room for the antialiased edge.
        const double spread = shape.stroke ? scene_detail::kQtMiterLimit * shape.width * pixelsPerUnit : 0;
        const QRect reach = key.matrix.mapRect(localBounds(shape))
                                .adjusted(-spread - 2, -spread - 2, spread + 2, spread + 2)
                                .toAlignedRect();
        const auto mask = m_coverage->coverage(key, reach, [&](QPainter& p) {
            if (shape.stroke)
                p.setPen(scene_detail::scenePen(Qt::white, shape.s, shape.width));
            else
                p.setBrush(Qt::white);
            issue(p, shape);
        });
        mask->blend(*m_target, rasterColor(color));
        return true;
    }

    void drawText(const Node& n, const ResolvedStyle& s, const QTransform& transform)
    {
        if (n.text.isEmpty() || !(n.fontSize > 0)) return;
        const QColor color = scene_detail::paints(s.fill) ? faded(m_fill(*s.fill), s.opacity) : QColor();
        const QColor outline = scene_detail::strokes(s) ? faded(m_stroke(*s.stroke), s.opacity) : QColor();
        if (!color.isValid() && !outline.isValid()) return;
        const scene_detail::TextSpec spec{m_families, n.text, n.fontSize, n.fontWeight, n.letterSpacing};
        const scene_detail::TextLayout layout = scene_detail::textLayout(spec);
        const QPointF origin = QPointF(n.x, n.y) + layout.origin();
        QTransform local;
        local.translate(origin.x(), origin.y());
        local.scale(layout.scale, layout.scale);
        const QTransform glyphs = local * transform;

        // Device pixels per font unit; beyond Qt's glyph-cache size Qt draws outlines, which any rotation
        // suits.
        const double density = std::sqrt(std::fabs(glyphs.determinant()));
        const bool rotated = glyphs.m12() != 0 || glyphs.m21() != 0;
        if (color.isValid() && !outline.isValid() && rotated &&
            density * n.fontSize / layout.scale <= kMaxImageTextPixels) {
            // Quantised so that a painter scale which wobbles in the last bits reuses the same image.
            const double imageDensity = std::round(2 * density * 256) / 256;
            const scene_detail::TextImage image =
                scene_detail::textImage(layout, spec, color.rgba(), imageDensity);
            if (image.image.isNull()) return;
            QTransform placed;
            placed.translate(image.topLeft.x(), image.topLeft.y());
            placed.scale(1 / image.density, 1 / image.density);
            setTransform(placed * glyphs);
            // The image's transparent margin already softens its edges; antialiasing them as well would send
            // the draw through the much slower outline rasteriser.
            m_p.setRenderHint(QPainter::Antialiasing, false);
            m_p.drawImage(QPointF(), image.image);
            m_p.setRenderHint(QPainter::Antialiasing, true);
            return;
        }
        setTransform(glyphs);
        // Beyond its glyph cache Qt fills each glyph's outline, loaded from the font anew: the same fill from
        // the kept outline (winding, as Qt fills glyphs) spares that, and goes through the coverage cache.
        const bool asOutline = density * n.fontSize / layout.scale > kMaxImageTextPixels;
        QPainterPath path;
        if (outline.isValid() || (color.isValid() && asOutline)) {
            path = scene_detail::glyphOutline(layout, spec);
            path.setFillRule(Qt::WindingFill);
        }
        if (color.isValid()) {
            if (asOutline) {
                const Shape shape{n, false, Qt::WindingFill, 0, s, &path};
                if (!paintCached(shape, color, density)) {
                    setBrush(color);
                    setPen(QColor(), s, 1);
                    m_p.drawPath(path);
                }
            } else {
                setPen(color, ResolvedStyle{}, 1);
                for (const QGlyphRun& run : layout.runs)
                    m_p.drawGlyphRun(QPointF(), run);
            }
        }
        if (outline.isValid()) {
            // As SVG paints it: the outline goes over the fill, centred on the glyph edges. Glyph units are
            // scaled by layout.scale, so the width is given in those units.
            const double width = s.strokeWidth / layout.scale;
            const Shape shape{n, true, Qt::WindingFill, width, s, &path};
            if (!paintCached(shape, outline, density)) {
                setBrush(QColor());
                setPen(outline, s, width);
                m_p.drawPath(path);
            }
        }
    }

    /// The image the painter draws on when shapes can be drawn through a coverage cache: a plain
    /// premultiplied image, no clip, source over at full opacity. An opaque image (RGB32) takes the same
    /// blend: over an alpha of 255 source over leaves 255.
    static QImage* coverageTarget(QPainter& painter)
    {
        QPaintDevice* device = painter.device();
        if (!device || device->devType() != QInternal::Image) return nullptr;
        auto* image = static_cast<QImage*>(device);
        if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
            return nullptr;
        if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            painter.opacity() != 1 || !painter.testRenderHint(QPainter::Antialiasing))
            return nullptr;
        return image;
    }

    QPainter& m_p;
    const QStringList& m_families;
    QTransform m_transform;
    double m_devicePerWorld = 1; ///< device pixels a pixel of the painter's own
    QRectF m_visible;            ///< in device pixels; null when nothing clips
    bool m_discCaps = false;
    std::optional<DirectPixels> m_direct; ///< set for the moving layer, where the painter allows it
    CoverageCache* m_coverage = nullptr;  ///< the cache this frame began on
    QImage* m_target = nullptr;           ///< where cached shapes are blended, while the cache serves
    ColorMemo m_fill;
    ColorMemo m_stroke;
    QRgb m_brushKey = 1; // matches no colour, so the first brush is always set
    PenKey m_penKey{1};
};

} // namespace

void paintScene(const Scene& scene, QPainter& painter, SceneLayer layer, CoverageCache* coverage)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Only the still part goes through the cache: what moves is drawn anew each time, and its coverage
    // would be of no use a second later.
    ScenePainter sp(painter, scene.fontFamilies, layer == SceneLayer::Moving ? nullptr : coverage);
    const std::size_t split = std::min(scene.movingFrom, scene.root.children.size());
    if (layer != SceneLayer::Moving) sp.drawChildren(scene.root, 0, split, painter.worldTransform());
    sp.stopCaching();
    if (layer == SceneLayer::Moving) sp.beginMoving();
    if (layer != SceneLayer::Still)
        sp.drawChildren(scene.root, split, scene.root.children.size(), painter.worldTransform());
    painter.restore();
}

void paintScene(const Scene& scene, QPainter& painter, const QRectF& target, SceneLayer layer,
                CoverageCache* coverage)
{
    if (!(scene.width > 0 && scene.height > 0) || target.isEmpty()) return;
    // As an SVG viewBox with the default xMidYMid meet: uniform scale, centred.
    const double s = std::min(target.width() / scene.width, target.height() / scene.height);
    painter.save();
    painter.translate(target.x() + (target.width() - scene.width * s) / 2,
                      target.y() + (target.height() - scene.height * s) / 2);
    painter.scale(s, s);
    paintScene(scene, painter, layer, coverage);
    painter.restore();
}

QImage renderScene(const Scene& scene, QSize size, QColor background)
{
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    paintScene(scene, painter, QRectF(QPointF(), QSizeF(size)));
    return image;
}

QFont sceneFont(const QStringList& families, double pixelSize, int weight, double letterSpacing)
{
    QFont font;
    if (!families.isEmpty()) font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    const int px = std::isfinite(pixelSize) ? std::max(1, static_cast<int>(std::lround(pixelSize))) : 1;
    font.setPixelSize(px);
    // Qt's weights are the CSS numbers.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    if (letterSpacing != 0 && std::isfinite(letterSpacing) && pixelSize > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * px / pixelSize);
    // Hinting would snap outlines and advances to the font's own pixel grid, which is not the screen's once
    // the dial is scaled; unhinted text also measures the same at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString cssFontFamilies(const QStringList& families)
{
    QStringList quoted;
    for (const QString& family : families)
        quoted << u'"' + family + u'"';
    quoted << QStringLiteral("sans-serif");
    return quoted.join(QStringLiteral(", "));
}

} // namespace hl
