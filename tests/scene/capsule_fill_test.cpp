#include "scene/capsule_fill.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace hl {
namespace {

constexpr QRgb kGround = 0xff000000;
constexpr QRgb kWhite = 0xffffffff;

QImage ground(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(kGround);
    return image;
}

/// The shape's area as the pixels show it: each pixel's share of white.
double ink(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGreen(image.pixel(x, y)) / 255.0;
    return sum;
}

// Each pixel takes the share of its square the shape covers: over the whole shape the shares add up to its
// area, whatever its width, length and slant, as for the thin second hand of a small dial or the wide hour
// hand zoomed in.
TEST(CapsuleFill, InkAddsUpToTheShapesArea)
{
    struct Case {
        const char* name;
        double radius;
        double length;
        double degrees;
    };
    const Case cases[] = {{"disc", 11.3, 0, 0},       {"level", 3.5, 120, 0},
                          {"upright", 2.25, 140, 90}, {"slanted", 3.5, 150, 37},
                          {"diagonal", 0.8, 150, 45}, {"thin and shallow", 0.56, 160, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = ground(400);
        const double turn = c.degrees * std::numbers::pi / 180;
        const QPointF a(200.3, 200.6);
        const QPointF b = a + QPointF(std::cos(turn), -std::sin(turn)) * c.length;
        fillCapsule(image, image.rect(), a, b, c.radius, kWhite);
        const double area = std::numbers::pi * c.radius * c.radius + 2 * c.radius * c.length;
        EXPECT_NEAR(ink(image), area, 0.01 * area + 1);
    }
}

// A hand is drawn once for each rectangle of a second's repaint: inside a clip it lands exactly as it does
// unclipped, and nothing outside is touched; a translucent colour blends as Qt blends it (source over).
TEST(CapsuleFill, StaysInItsClipAndBlendsAsSourceOver)
{
    QImage whole = ground(200);
    fillCapsule(whole, whole.rect(), QPointF(20, 30), QPointF(170, 160), 4.2, kWhite);
    const QRect clip(60, 50, 50, 70);
    QImage clipped = ground(200);
    fillCapsule(clipped, clip, QPointF(20, 30), QPointF(170, 160), 4.2, kWhite);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(clipped.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : kGround)
                << x << "," << y;

    QImage translucent(20, 20, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(qRgb(0, 0, 200));
    fillCapsule(translucent, translucent.rect(), QPointF(10, 10), QPointF(10, 10), 8, qRgba(128, 0, 0, 128));
    EXPECT_EQ(translucent.pixel(10, 10), qRgb(128, 0, 100)) << "half red over blue";
}

// Nothing drawable draws nothing: no width, no colour, a point at infinity, a clip outside the image.
TEST(CapsuleFill, NothingToDrawLeavesThePixelsAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    QImage image = ground(50);
    const QImage before = image;
    fillCapsule(image, image.rect(), QPointF(10, 10), QPointF(40, 40), 0, kWhite);
    fillCapsule(image, image.rect(), QPointF(10, 10), QPointF(40, 40), 5, qRgba(0, 0, 0, 0));
    fillCapsule(image, image.rect(), QPointF(10, 10), QPointF(inf, 40), 5, kWhite);
    fillCapsule(image, image.rect(), QPointF(10, 10), QPointF(40, 40), std::nan(""), kWhite);
    fillCapsule(image, QRect(60, 60, 10, 10), QPointF(10, 10), QPointF(40, 40), 5, kWhite);
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace hl
