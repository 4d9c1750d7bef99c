#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>

// Comparing our renders with other SVG engines' renders. Rasterisers antialias edges differently, so exact
// pixel rules cannot judge us; the fuzzy rule below tolerates edge shading but not a shape that is missing,
// moved or changed.
namespace hl::test {

/// `image` over white, as opaque RGB: the form in which two renders are compared.
inline QImage onWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

inline int channelDistance(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

/// The largest difference of one channel, alpha included, between two premultiplied images of one size: how
/// many shades apart two renders that should agree are at worst.
inline int largestChannelDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            most = std::max({most, channelDistance(pa[x], pb[x]), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
    }
    return most;
}

/// Positions where one image has a pixel that matches nothing within `radius` pixels of the same place in the
/// other image to within `tolerance` per channel, checked both ways, over white. Positions for which `ignore`
/// is true do not count. The images must have the same size.
inline int fuzzyDifference(const QImage& a, const QImage& b, int radius = 1, int tolerance = 48,
                           const std::function<bool(int, int)>& ignore = {})
{
    const QImage wa = onWhite(a);
    const QImage wb = onWhite(b);
    const int w = wa.width();
    const int h = wa.height();
    auto unmatched = [&](const QImage& x, const QImage& y, int px, int py) {
        const QRgb c = x.pixel(px, py);
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int qx = std::clamp(px + dx, 0, w - 1);
                const int qy = std::clamp(py + dy, 0, h - 1);
                if (channelDistance(c, y.pixel(qx, qy)) <= tolerance) return false;
            }
        }
        return true;
    };
    int count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (ignore && ignore(x, y)) continue;
            if (unmatched(wa, wb, x, y) || unmatched(wb, wa, x, y)) ++count;
        }
    }
    return count;
}

/// A clearly red pixel (over white), the colour test files paint where nothing should show.
inline bool isRed(QRgb c)
{
    return qRed(c) > 160 && qGreen(c) < 90 && qBlue(c) < 90;
}

/// Red pixels of `actual` with no red pixel within one pixel of the same place in `reference`.
inline int unexpectedRed(const QImage& actual, const QImage& reference,
                         const std::function<bool(int, int)>& ignore = {})
{
    const QImage wa = onWhite(actual);
    const QImage wr = onWhite(reference);
    int count = 0;
    for (int y = 0; y < wa.height(); ++y) {
        for (int x = 0; x < wa.width(); ++x) {
            if (!isRed(wa.pixel(x, y)) || (ignore && ignore(x, y))) continue;
            bool redThere = false;
            for (int dy = -1; dy <= 1 && !redThere; ++dy)
                for (int dx = -1; dx <= 1 && !redThere; ++dx)
                    redThere = isRed(wr.pixel(std::clamp(x + dx, 0, wr.width() - 1),
                                              std::clamp(y + dy, 0, wr.height() - 1)));
            if (!redThere) ++count;
        }
    }
    return count;
}

} // namespace hl::test
