#pragma once

#include "scene/scene.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QStringView>

#include <optional>
#include <vector>

class QPainter;

namespace hl {

class CoverageCache;

/// Which part of a scene to draw: all of it, the still part (the root's children before Scene::movingFrom),
/// or the moving part (from there on).
enum class SceneLayer { All, Still, Moving };

/// Draws `scene` in its own units into the painter's current coordinate system (antialiased). Strokes up to
/// one device pixel wide on curved outlines are drawn by Qt's hairline rasteriser (as one pixel, for speed);
/// all other geometry is drawn as SVG renderers draw it. With a `coverage` cache, a live view's own (see
/// scene/coverage_cache.h), the shapes before Scene::movingFrom are drawn through it when the painter draws
/// on a premultiplied image with no clip: the same pixels, most of the work kept from the repaint before.
void paintScene(const Scene& scene, QPainter& painter, SceneLayer layer = SceneLayer::All,
                CoverageCache* coverage = nullptr);
/// Draws `scene` with its viewBox mapped onto `target` as SVG's default xMidYMid meet does: one scale for
/// both axes, centred.
void paintScene(const Scene& scene, QPainter& painter, const QRectF& target,
                SceneLayer layer = SceneLayer::All, CoverageCache* coverage = nullptr);
/// The scene as a `size` image (ARGB32 premultiplied) over `background`.
QImage renderScene(const Scene& scene, QSize size, QColor background = Qt::transparent);

/// The area (in scene units) that each of the root's children `from` up to `to` paints, strokes, caps and
/// joins included; text by its glyph box. A view that changes only those children repaints only these.
/// With `slice` (scene units) each shape's area is instead cut along the shape's own length into pieces no
/// longer than that, one box each: a slanted hand is then covered by a thin staircase of boxes rather than
/// the square around it, which grows with the square of the view's zoom.
std::vector<QRectF> paintedBounds(const Scene& scene, std::size_t from, std::size_t to, double slice = 0);

/// A standalone SVG 1.1 document of the scene at `pixelSize` (default: the viewBox size), which any SVG
/// renderer shows as paintScene does; text names the font family the painter uses.
QString toSvg(const Scene& scene, std::optional<QSizeF> pixelSize = std::nullopt);

/// The tag a tap at `point` (in scene units) answers: the topmost node under the point, the way a browser
/// hit-tests SVG (filled shapes by their fill, stroke-only shapes by their stroke, text by its glyph box),
/// then the tag of its innermost tagged ancestor-or-self. Nothing when the point hits no node or a node with
/// no tag over it. Opacity does not matter; a fill or stroke of "none" is not hit; stroke dashes are ignored.
/// Builds a PickIndex for the one question: keep a PickIndex instead when one scene answers many points.
std::optional<int> pickAt(const Scene& scene, QPointF point);

/// pickAt prepared once for a scene: every hittable leaf with its scene-space bounds and shape, back to
/// front, so that a pick is a scan of rectangles plus exact tests on the few under the point (a few µs on the
/// dial, against a few hundred µs to build the index). It keeps copies of what it needs, so it answers for
/// the scene as it was when built, however the scene changes or goes away afterwards.
class PickIndex {
public:
    explicit PickIndex(const Scene& scene);
    ~PickIndex();
    PickIndex(PickIndex&&) noexcept;
    PickIndex& operator=(PickIndex&&) noexcept;
    PickIndex(const PickIndex&) = delete;
    PickIndex& operator=(const PickIndex&) = delete;

    /// As pickAt(scene, point) for the scene this index was built from.
    std::optional<int> pickAt(QPointF point) const;

private:
    struct Entry;
    std::vector<Entry> m_entries; ///< document order: the last one is drawn on top
};

/// The font a scene's text is shaped in: `families` (Scene::fontFamilies), then the platform's sans-serif, at
/// `pixelSize`, unhinted. QFont sizes are whole pixels, so the size is rounded and the letter spacing scaled
/// by the same factor; paintScene makes up the rest with its transform, so text is drawn at exactly the
/// requested size.
QFont sceneFont(const QStringList& families, double pixelSize, int weight = 400, double letterSpacing = 0);
/// The same family list as CSS writes it, sans-serif last, for toSvg.
QString cssFontFamilies(const QStringList& families);

/// SVG path data to a path, up to the first error in the data (as SVG renderers draw it); never throws.
QPainterPath parseSvgPath(QStringView d);
/// parseSvgPath through a bounded cache keyed by the data string: each distinct string is parsed once per
/// thread. The path is implicitly shared, so the copy returned costs a reference count.
QPainterPath cachedSvgPath(const QString& d);

} // namespace hl
