#include "scene/capsule_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace hl {

namespace {

/// No edge farther than this from a pixel's centre cuts its square (half the square's diagonal, rounded up).
constexpr double kPixelReach = 0.7072;

/// Directions closer to an axis than this are taken as along it, where dividing by them would overflow.
constexpr double kAxis = 1e-12;

/// How much of a pixel's square lies inside a straight edge of one direction, by how far the edge passes
/// beyond the square's centre (negative: short of it). The exact area, not a ramp, so that a slanted edge
/// shades as Qt's rasteriser shades it.
class EdgeProfile {
public:
    /// For an edge with unit normal (nx, ny).
    EdgeProfile(double nx, double ny)
    {
        double across = std::abs(nx);
        double along = std::abs(ny);
        if (across < along) std::swap(across, along);
        m_half = (across + along) / 2;
        m_flat = (across - along) / 2;
        m_perAcross = 1 / across;
        // Used only past the flat middle, which exists only for a slanted edge (along above nought).
        m_perCorner = along > 0 ? 1 / (2 * across * along) : 0;
    }

    double operator()(double inside) const
    {
        if (inside >= m_half) return 1;
        if (inside <= -m_half) return 0;
        // Past the flat middle the edge cuts a corner of the square: a triangle, whose area grows with the
        // square of the distance.
        if (inside > m_flat) {
            const double e = m_half - inside;
            return 1 - e * e * m_perCorner;
        }
        if (inside < -m_flat) {
            const double e = m_half + inside;
            return e * e * m_perCorner;
        }
        return 0.5 + inside * m_perAcross;
    }

    /// Between two parallel edges `radius` either side of a line passing `offset` from the centre: what lies
    /// inside the far edge less what lies beyond the near one, exact for a band of any width.
    double band(double offset, double radius) const
    {
        return (*this)(radius - offset) - (*this)(-radius - offset);
    }

    /// How far past its centre an edge of this direction reaches into a pixel's square.
    double half() const { return m_half; }

private:
    double m_half = 0;
    double m_flat = 0;
    double m_perAcross = 1;
    double m_perCorner = 0;
};

/// Qt's 8-bit multiply of a premultiplied colour by a coverage, as its raster engine blends spans.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

inline void blend(QRgb& dest, QRgb color, uint coverage)
{
    const QRgb c = coverage >= 255 ? color : byteMul(color, coverage);
    dest = c + byteMul(dest, qAlpha(~c));
}

struct Span {
    double from = 1;
    double to = 0; ///< empty while from > to
    bool empty() const { return from > to; }
    void add(double f, double t)
    {
        if (f > t) return;
        if (empty()) {
            from = f;
            to = t;
            return;
        }
        from = std::min(from, f);
        to = std::max(to, t);
    }
};

class Capsule {
public:
    Capsule(QPointF a, QPointF b, double radius)
        : m_a(a)
        , m_b(b)
        , m_length(std::hypot(b.x() - a.x(), b.y() - a.y()))
        , m_radius(radius)
        , m_side(1, 0)
    {
        if (m_length > 0) {
            m_u = (b - a) / m_length;
            m_side = EdgeProfile(m_u.y(), -m_u.x());
        }
        m_alongX = std::abs(m_u.x()) >= kAxis;
        m_acrossX = std::abs(m_u.y()) >= kAxis;
        if (m_alongX) m_perUx = 1 / m_u.x();
        if (m_acrossX) m_perUy = 1 / m_u.y();
        // Beside the line a pixel's share depends on its distance from the centre line alone, and only in a
        // zone about a pixel and a half wide: looked up there, it costs a product and a load.
        m_zoneFrom = std::max(0.0, radius - m_side.half());
        const double zone = radius + m_side.half() - m_zoneFrom;
        m_perStep = kSteps / zone;
        for (int i = 0; i <= kSteps; ++i) {
            const double share = m_side.band(m_zoneFrom + i / m_perStep, radius);
            m_sideShare[static_cast<std::size_t>(i)] =
                static_cast<quint8>(std::clamp(share, 0.0, 1.0) * 255 + 0.5);
        }
        m_insideShare = static_cast<quint8>(std::clamp(m_side.band(0, radius), 0.0, 1.0) * 255 + 0.5);
    }

    /// Where the row of pixel centres at height y crosses the capsule grown to `r`.
    Span row(double y, double r) const
    {
        Span span;
        addDisc(span, m_a, y, r);
        if (m_length <= 0) return span;
        addDisc(span, m_b, y, r);
        // The band between the ends: 0 <= (p - a)·u <= length and |(p - a)×u| <= r. As convex shapes, the
        // three pieces' union on a row is one interval.
        const double dy = y - m_a.y();
        double from = -HUGE_VAL;
        double to = HUGE_VAL;
        const auto limit = [&](bool divides, double per, double lo, double hi) {
            if (!divides) {
                if (lo > 0 || hi < 0) to = -HUGE_VAL;
                return;
            }
            double f = m_a.x() + lo * per;
            double t = m_a.x() + hi * per;
            if (f > t) std::swap(f, t);
            from = std::max(from, f);
            to = std::min(to, t);
        };
        limit(m_alongX, m_perUx, -dy * m_u.y(), m_length - dy * m_u.y());
        limit(m_acrossX, m_perUy, dy * m_u.x() - r, dy * m_u.x() + r);
        span.add(from, to);
        return span;
    }

    /// Blends the pixels [x0, x1] of the row at height y, which an edge may cut. Along the row the distance
    /// along the centre line and across it grow by the direction's components a pixel, so a pixel beside the
    /// line costs a few sums; only one beyond an end measures its way to the end's centre.
    void blendEdge(QRgb* pixels, int x0, int x1, double y, QRgb color) const
    {
        const double dx0 = x0 + 0.5 - m_a.x();
        const double dy = y - m_a.y();
        double t = dx0 * m_u.x() + dy * m_u.y();
        double side = dx0 * m_u.y() - dy * m_u.x();
        for (int x = x0; x <= x1; ++x, t += m_u.x(), side += m_u.y()) {
            uint c = 0;
            if (t > 0 && t < m_length) {
                const double step = (std::abs(side) - m_zoneFrom) * m_perStep;
                c = step < 0         ? m_insideShare
                    : step >= kSteps ? 0
                                     : m_sideShare[static_cast<std::size_t>(step + 0.5)];
            } else {
                const QPointF& end = t <= 0 ? m_a : m_b;
                const double ex = x + 0.5 - end.x();
                const double ey = y - end.y();
                const double d = std::sqrt(ex * ex + ey * ey);
                const double share = d > kAxis ? EdgeProfile(ex / d, ey / d).band(d, m_radius)
                                               : EdgeProfile(1, 0).band(0, m_radius);
                c = static_cast<uint>(std::clamp(share, 0.0, 1.0) * 255 + 0.5);
            }
            if (c > 0) blend(pixels[x], color, c);
        }
    }

private:
    static void addDisc(Span& span, const QPointF& c, double y, double r)
    {
        const double dy = y - c.y();
        if (std::abs(dy) > r) return;
        const double half = std::sqrt(r * r - dy * dy);
        span.add(c.x() - half, c.x() + half);
    }

    QPointF m_a;
    QPointF m_b;
    double m_length; ///< from a to b
    double m_radius;
    QPointF m_u{1, 0};      ///< from a towards b, of length one
    EdgeProfile m_side;     ///< of the band's two long edges
    bool m_alongX = true;   ///< whether u has an x to divide by
    bool m_acrossX = false; ///< whether u has a y to divide by
    double m_perUx = 1;
    double m_perUy = 0;
    static constexpr int kSteps = 128; ///< of the side's zone: a shade at most between two
    double m_zoneFrom = 0;             ///< distance from the centre line where the zone begins
    double m_perStep = 0;              ///< steps a pixel of distance
    std::array<quint8, kSteps + 1> m_sideShare{};
    quint8 m_insideShare = 255; ///< short of the zone
};

} // namespace

void fillCapsule(QImage& image, const QRect& clip, QPointF a, QPointF b, double radius, QRgb color)
{
    if (!(radius > 0) || !std::isfinite(radius) || qAlpha(color) == 0) return;
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QRect area = clip & image.rect();
    if (area.isEmpty()) return;

    const Capsule capsule(a, b, radius);
    const double outer = radius + kPixelReach;
    const double inner = radius - kPixelReach;
    const double top = std::min(a.y(), b.y()) - outer;
    const double bottom = std::max(a.y(), b.y()) + outer;
    const int firstRow = std::max(area.top(), static_cast<int>(std::floor(top)));
    const int lastRow = std::min(area.bottom(), static_cast<int>(std::ceil(bottom)));
    if (firstRow > lastRow) return;
    const bool opaque = qAlpha(color) == 255;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = firstRow; y <= lastRow; ++y) {
        const double centreY = y + 0.5;
        const Span reach = capsule.row(centreY, outer);
        if (reach.empty()) continue;
        // Pixels whose centres the grown shape reaches; the rest are not cut by any edge.
        const int from = std::max(area.left(), static_cast<int>(std::ceil(reach.from - 0.5)));
        const int to = std::min(area.right(), static_cast<int>(std::floor(reach.to - 0.5)));
        if (from > to) continue;
        // Pixels wholly inside: every edge lies beyond their squares.
        int solidFrom = to + 1;
        int solidTo = to;
        if (inner > 0) {
            const Span solid = capsule.row(centreY, inner);
            if (!solid.empty()) {
                solidFrom = std::max(from, static_cast<int>(std::ceil(solid.from - 0.5)));
                solidTo = std::min(to, static_cast<int>(std::floor(solid.to - 0.5)));
                if (solidFrom > solidTo) solidFrom = to + 1;
            }
        }
        auto* pixels = reinterpret_cast<QRgb*>(bits + y * stride);
        capsule.blendEdge(pixels, from, std::min(to, solidFrom - 1), centreY, color);
        if (solidFrom <= solidTo) {
            if (opaque)
                std::fill(pixels + solidFrom, pixels + solidTo + 1, color);
            else
                for (int x = solidFrom; x <= solidTo; ++x)
                    blend(pixels[x], color, 255);
            capsule.blendEdge(pixels, solidTo + 1, to, centreY, color);
        }
    }
}

} // namespace hl
