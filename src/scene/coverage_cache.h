#pragma once

#include "scene/scene.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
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
/// device transform and size it was rasterised for. Equal keys rasterise to equal coverage. For text, `d` is
/// the text, `families` the font, and size, weight and spacing stand in `r`, `width` and `height`.
struct CoverageKey {
    NodeKind kind = NodeKind::Path;
    double x = 0, y = 0, x2 = 0, y2 = 0, r = 0, rx = 0, ry = 0, width = 0, height = 0;
    QString d;
    QStringList families;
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
/// clips to the device, so a bigger one could shade edge pixels differently), kept clear between shapes.
class CoverageScratch {
public:
    QImage& imageFor(QSize size);
    void release() { m_image = QImage(); }

private:
    QImage m_image;
};

struct CoverageKeyHasher {
    std::size_t operator()(const CoverageKey& k) const noexcept;
};

} // namespace hl::scene_detail

namespace hl {

/// The coverage of one live view's shapes, kept from one repaint to the next: what a view's repaint drew is
/// what its next repaint will most likely draw again, in whatever colours. Owned by the view (its
/// LayeredPainter), so it holds what that view shows and goes with it.
///
/// paintScene draws through it on a premultiplied image with no clip. A repaint at another size or place
/// than the one before is drawn directly and the cache emptied (a window being resized would otherwise
/// rasterise twice for nothing); from the second repaint at one size on, shapes come from the cache, and
/// whatever a repaint no longer drew (the progress pointer of an hour ago, the last dial's picture) is let
/// go.
class CoverageCache {
public:
    CoverageCache();
    ~CoverageCache();
    CoverageCache(const CoverageCache&) = delete;
    CoverageCache& operator=(const CoverageCache&) = delete;

    /// Bytes of coverage held, and for how many shapes.
    std::size_t bytes() const { return m_bytes; }
    std::size_t shapes() const { return m_entries.size(); }
    /// Lets go of everything kept, as when its view is hidden; the next repaint draws directly.
    void release();

    /// Starts a repaint on a device of `size`, the scene placed by `base`: whether shapes are to be drawn
    /// through the cache this time (the same size and place as the repaint before).
    bool beginFrame(QSize size, const QTransform& base);
    /// The coverage for `key`, rasterised by `draw` on a miss: `draw` is handed a painter on a clear image
    /// of the device's size with the key's matrix set, and must set its brush or pen (opaque white) and draw
    /// the shape exactly as the direct path would. `reach` is a device rectangle that holds everything the
    /// drawing can touch (caps, joins and miters included); only it is searched for ink.
    std::shared_ptr<const scene_detail::CoverageMask> coverage(const scene_detail::CoverageKey& key,
                                                               const QRect& reach,
                                                               const std::function<void(QPainter&)>& draw);
    /// Ends the repaint begun last: lets go of what it did not use.
    void endFrame();

    /// Devices up to this many pixels use the cache (a dial filling a high-density screen); a larger one is
    /// drawn directly.
    static constexpr qint64 kMaxDevicePixels = 2048 * 2048;

private:
    struct Entry {
        std::shared_ptr<const scene_detail::CoverageMask> mask;
        std::uint64_t frame = 0; ///< the last repaint that used it
    };
    std::unordered_map<scene_detail::CoverageKey, Entry, scene_detail::CoverageKeyHasher> m_entries;
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 0;
    bool m_serving = false;
    QSize m_size;
    QTransform m_base;
    scene_detail::CoverageScratch m_scratch;
};

} // namespace hl
