#pragma once

#include "scene/coverage_cache.h"
#include "scene/scene.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstddef>
#include <functional>
#include <optional>

class QPainter;

namespace hl {

/// Paints successive scenes of one live view, keeping the still part (Scene::movingFrom) as a picture.
///
/// A dial changes almost nothing from one second to the next: only its hands move. Repainting the whole scene
/// every second costs a few milliseconds of antialiased rasterising; with the still part kept, a tick costs
/// one image copy and the hands. The picture is redrawn when the still part's content, the target size or
/// the device pixel ratio changes, and then mostly from the coverage its shapes had the time before (a new
/// theme is the same shapes in other colours).
class LayeredPainter {
public:
    /// Draws `scene` with its viewBox mapped onto `target` (whole device-independent pixels). `stillKey`,
    /// when given, is the scene's `stillHash()` as the caller already knows it, so a tick need not hash
    /// again.
    ///
    /// `decorate`, when given, draws over the still part into the kept picture, in the picture's own
    /// coordinates (the target's size at the origin); whatever it draws must be folded into `stillKey`.
    ///
    /// `ground`, when given, is the plain colour behind the target: the picture is kept on it, opaque, and
    /// copied over the target rather than blended onto it, so nothing behind need be painted first.
    void paint(QPainter& painter, const Scene& scene, const QRect& target, qreal devicePixelRatio,
               std::optional<std::size_t> stillKey = std::nullopt,
               const std::function<void(QPainter&, const QRectF&)>& decorate = {},
               std::optional<QColor> ground = std::nullopt);

    /// Lets go of the still picture and the kept coverage, as when the view is hidden: the next paint draws
    /// everything afresh.
    void release();

    /// How many times the still picture has been drawn: for tests and measurements.
    int stillRedraws() const { return m_redraws; }
    /// The bytes of coverage kept for the next redraw.
    std::size_t coverageBytes() const { return m_coverage.bytes(); }

private:
    CoverageCache m_coverage;
    QImage m_still;
    std::size_t m_key = 0;
    std::optional<QColor> m_ground; ///< what m_still stands on
    int m_redraws = 0;
};

} // namespace hl
