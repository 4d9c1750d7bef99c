#pragma once

#include "scene/scene.h"
#include "theme/layers.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace hl {

// The dial's drawing space: 1000 x 1000 units, y down, centre (500, 500), rings packed inward from 490.
// Angles are degrees, 0 at twelve o'clock, growing clockwise.
inline constexpr double kDialSize = 1000;
inline constexpr double kCenter = 500;
inline constexpr double kRingOuterRadius = 490;

/// The point at `radius` from the centre in the direction `angle`, unrounded.
QPointF polarPoint(double radius, double angle);

/// Path data of the annular sector from `startAngle` clockwise to `endAngle` (a negative sweep has 360 added
/// until it is not; the large-arc flag is set only for a sweep beyond 180). Points carry two decimals.
QString sectorPath(double outerRadius, double innerRadius, double startAngle, double endAngle);

/// Path data of a ring outline: one arc from the top clockwise to 0.01 left of it, left open. Stroke only.
QString circlePath(double radius);

/// A repeatable offset in [-amplitude, +amplitude] for `seed`, so hand-drawn shapes do not shimmer.
double jitter(double seed, double amplitude);

/// A hand-drawn stroke: one quadratic curve through a jittered midpoint, numbers with one decimal.
QString wobblyLinePath(double x1, double y1, double x2, double y2, double seed, double amplitude = 3);

/// A hand-drawn circle about the centre: 25 jittered points joined by lines, left open.
QString wobblyCirclePath(double radius, double seed, double amplitude = 5);

/// 1 for a CJK ideograph, kana, Hangul, CJK punctuation or a full-width form; 0.5 for any other code point.
double charWidth(char32_t codePoint);

/// The verse as one line when its width is 18 units or less, else two lines broken at the break character
/// nearest the middle (the earliest of equals), or after ceil(n / 2) code points when it has none.
QStringList splitVerseLines(const QString& text);

/// The rounded pill drawn under a highlighted label, sized to the text; the label itself goes on top.
Node textBadge(double cx, double cy, const QString& text, double fontSize, const QString& color);

enum class Ring { Season, Month, Date, Week };
inline constexpr std::array<Ring, 4> kRings = {Ring::Season, Ring::Month, Ring::Date, Ring::Week};
/// The layer that switches the ring on and off.
LayerKey ringLayer(Ring ring);
/// The band width at full scale: 26, 32, 34, 28.
double ringBandWidth(Ring ring);

struct Band {
    double out = 0;
    double in = 0;
    double mid = 0;
    bool operator==(const Band&) const = default;
};

struct BandLayout {
    std::array<std::optional<Band>, 4> bands; ///< indexed by Ring; only the rings shown
    double faceR = kRingOuterRadius;

    const std::optional<Band>& band(Ring ring) const { return bands[static_cast<size_t>(ring)]; }
    bool operator==(const BandLayout&) const = default;
};

/// Packs the shown rings from radius 490 inward at `scale` times their widths; the face fills what is left.
BandLayout layoutBands(const Layers& layers, double scale = 1);

/// Progress angles [0, 360) of each ring for `viewDate`: they creep through the day only when `viewDate` is
/// the same local day as `now`, and otherwise stand at the start of that day.
struct RingProgress {
    double season = 0, month = 0, date = 0, week = 0;
    double of(Ring ring) const;
};
RingProgress ringProgress(const QDateTime& viewDate, const QDateTime& now);

} // namespace hl
