#pragma once

#include "scene/scene.h"

#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <vector>

// Shared by the scene backends (painter, SVG writer, hit testing) so that all three read a node the same way.
namespace hl::scene_detail {

/// The presentation attributes in force at a node once inheritance is applied. Colours point into the scene
/// (or at static defaults), so passing a resolved style down the tree copies no strings.
struct ResolvedStyle {
    const QString* fill = nullptr;
    const QString* stroke = nullptr;
    double strokeWidth = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    const std::vector<double>* dashes = nullptr; ///< null or empty: solid
    FillRule fillRule = FillRule::NonZero;
    double opacity = 1; ///< product of the node's and all its ancestors' opacities
};

/// SVG's initial values: fill black, no stroke, width 1, butt caps, miter joins, no dashes, nonzero.
ResolvedStyle rootStyle();
/// `parent` overridden by what `node` sets, with the node's opacity multiplied in.
ResolvedStyle inherit(const ResolvedStyle& parent, const Node& node);

/// Whether a colour string paints at all ("none" does not).
inline bool paints(const QString* color)
{
    return color != nullptr && *color != kNoPaint;
}
/// Whether the node's stroke draws: a colour and a positive width (SVG draws nothing for width 0).
inline bool strokes(const ResolvedStyle& s)
{
    return paints(s.stroke) && s.strokeWidth > 0;
}

/// translate(tx ty) rotate(angle cx cy) scale(s) as a QTransform mapping the node's coordinates to its
/// parent's.
QTransform qTransform(const Transform& t);
/// Whether the node's own transform and geometry are finite numbers; others are skipped by every backend.
bool isFinite(const Node& node);

/// The node's shape in its own coordinates (circle, ellipse, line, rect with SVG corner-radius rules,
/// polygon, polyline, path); empty for groups, texts and shapes SVG does not render (zero radius or size).
/// Paths come shared from the path cache, so this copies no elements for them.
QPainterPath outline(const Node& node, FillRule rule);

/// SVG's corner radii of a rect: one given radius stands for both, each clamped to half the side.
QSizeF rectRadii(const Node& node);

/// SVG's default stroke-miterlimit. Qt's SvgMiterJoin reads the limit the same way (miter length over stroke
/// width, beyond which the join is bevelled), as a side-by-side render with another SVG engine confirms.
inline constexpr double kQtMiterLimit = 4;

/// The path of `d` with its curves replaced by chords fine enough for `pixelsPerUnit` device pixels per unit
/// (the path itself when it has no curves), from a per-thread cache.
/// Qt strokes a curve by approximating its offset curves, which strays by up to half a pixel on tight bends;
/// the offsets of chords are exact, so wide strokes of curved paths are drawn from this.
QPainterPath flattenedSvgPath(const QString& d, double pixelsPerUnit);

/// The pen the painter strokes with: SVG's caps, joins, miter limit and dashes at `width`.
QPen scenePen(const QColor& color, const ResolvedStyle& style, double width);

Qt::PenCapStyle qtCap(LineCap cap);
Qt::PenJoinStyle qtJoin(LineJoin join);

/// The dash array in Qt's units (multiples of the stroke width), doubled to an even count as SVG does; empty
/// for a solid line (no entries, a negative entry, or a zero total).
QList<qreal> qtDashPattern(const std::vector<double>* dashes, double strokeWidth);

} // namespace hl::scene_detail
