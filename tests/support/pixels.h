#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace hl::test {

/// Whether some pixel of `image` is within `tolerance` (the sum of the three channels' differences) of
/// `color`: text and glyphs are antialiased, but their strokes have pixels of the full colour.
inline bool showsColor(const QImage& image, const QColor& color, int tolerance = 12)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                    std::abs(p.blue() - color.blue()) <=
                tolerance)
                return true;
        }
    return false;
}

} // namespace hl::test
