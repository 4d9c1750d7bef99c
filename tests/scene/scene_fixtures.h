#pragma once

#include "scene/render_compare.h"
#include "scene/scene_render.h"

#include <QImage>

#include <gtest/gtest.h>

// Small scenes drawn 1:1 and read back pixel by pixel, for the scene tests.
namespace hl::test {

inline const QString kRed = QStringLiteral("#ff0000");
inline const QString kBlue = QStringLiteral("#0000ff");
inline const QString kBlack = QStringLiteral("#000000");

inline QImage render(const Scene& scene)
{
    return renderScene(scene, QSize(static_cast<int>(scene.width), static_cast<int>(scene.height)),
                       Qt::white);
}

inline Scene sceneOf(double w, double h)
{
    Scene s;
    s.width = w;
    s.height = h;
    return s;
}

/// Whether the pixel is within `tolerance` of `expected` on every channel.
inline testing::AssertionResult pixelIs(const QImage& image, int x, int y, QColor expected, int tolerance = 3)
{
    const QRgb c = image.pixel(x, y);
    if (test::channelDistance(c, expected.rgb()) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << QColor(c).name().toStdString() << ", expected "
           << expected.name().toStdString();
}

/// The bounding box of the pixels that are not white.
inline QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test::channelDistance(image.pixel(x, y), qRgb(255, 255, 255)) > 60) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace hl::test
