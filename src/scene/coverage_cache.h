#pragma once

#include "scene/scene.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// Antialiased coverage of a shape, kept from one frame to the next.
//
// Qt's rasteriser spends most of a dial's frame working out how much of each pixel a circle, a ring or a
// wide stroke covers, and the answer depends only on the shape and where it lands on the pixel grid, never
// on its colour. So a shape is rasterised once by Qt itself (the same call at the same transform, on a device
// of the same size, in opaque white), its coverage kept as runs, and every later frame, in any colour,
// blends those runs with the arithmetic of Qt's own solid fills: the pixels come out exactly as Qt would draw
// them, for the cost of writing them.
namespace hl::scene_detail {

/// The coverage of one shape on a device: per row, runs of equal coverage and runs of per-pixel coverage,
/// blank pixels skipped.
class CoverageMask {
public:
    /// Takes the shape drawn in opaque white on `scratch` (premultiplied, otherwise clear) within `reach`,
    /// and clears those pixels again.
    CoverageMask(QImage& scratch, const QRect& reach);

    /// Blends `premultiplied` through the mask into `target` (ARGB32 premultiplied, a device of the size the
    /// mask was made for), source over, as Qt's raster engine fills with a solid brush.
    void blend(QImage& target, QRgb premultiplied) const;

    /// The rows that hold coverage, across the columns that were searched.
    QRect bounds() const { return m_bounds; }
    std::size_t bytes() const { return m_data.size() + m_rows.size() * sizeof(std::uint32_t); }

private:
    QRect m_bounds;
    std::vector<std::uint32_t> m_rows; ///< where each row's runs start in m_data
    std::vector<std::uint8_t> m_data;  ///< per row: run count, then each run (see the .cpp)
};

/// What a cached coverage stands for: a leaf's geometry, whether it is filled or stroked and how, and the
/// device transform and size it was rasterised for. Equal keys rasterise to equal coverage.
struct CoverageKey {
    NodeKind kind = NodeKind::Path;
    double x = 0, y = 0, x2 = 0, y2 = 0, r = 0, rx = 0, ry = 0, width = 0, height = 0;
    QString d;
    std::vector<QPointF> points;

    bool stroke = false;
    FillRule rule = FillRule::NonZero;
    double penWidth = 0;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    std::vector<double> dashes;

    QTransform matrix;
    QSize device;

    bool operator==(const CoverageKey& o) const;
};

/// Where shapes are rasterised on a cache miss: a clear premultiplied image of the device's own size (Qt
/// clips to the device, so a bigger one could shade edge pixels differently). Made on the first miss of a
/// frame and kept clear between shapes; frames that miss are rare, so it lives only as long as one frame.
class CoverageScratch {
public:
    QImage& imageFor(QSize size);

private:
    QImage m_image;
};

/// The coverage for `key`, rasterised by `draw` on a miss: `draw` is handed a painter on the scratch image
/// with the key's matrix set, and must set its brush or pen (opaque white) and draw the shape exactly as the
/// direct path would. `reach` is a device rectangle that holds everything the drawing can touch (caps, joins
/// and miters included); only it is searched for ink. Per thread, bounded: the cache starts again empty when
/// it outgrows its budget.
std::shared_ptr<const CoverageMask> cachedCoverage(const CoverageKey& key, const QRect& reach,
                                                   CoverageScratch& scratch,
                                                   const std::function<void(QPainter&)>& draw);

/// Whether shapes drawn on a device of `size` are worth caching: yes once the size has been drawn on before
/// (a live view repaints at its size); a size seen for the first time (a window being resized) is drawn
/// directly, so that passing sizes neither cost the cache's first rasterisation nor evict what it holds.
/// Devices larger than kMaxCoverageDevicePixels never are.
bool isCoverageWorthCaching(QSize size);

/// Devices up to this many pixels may use the cache (a dial filling a high-density screen); a larger one (a
/// wallpaper export) is drawn once and would only evict the live dial's coverage.
inline constexpr qint64 kMaxCoverageDevicePixels = 2048 * 2048;

/// The bytes the calling thread's coverage cache holds: for tests and measurements.
std::size_t coverageCacheBytes();
/// Empties the calling thread's coverage cache and forgets the sizes it has seen.
void clearCoverageCache();

} // namespace hl::scene_detail
