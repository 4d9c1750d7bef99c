#include "ui/card.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

namespace hl {
namespace {

// A ground with something on it, so that a translucent face blended twice, or not at all, shows.
QImage ground()
{
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (int y = 0; y < image.height(); y += 8)
        for (int x = 0; x < image.width(); x += 8)
            p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 40, 40) : QColor(20, 90, 160));
    return image;
}

// A repaint of some rectangles of a card (Qt clips the painter to them) draws in each what painting the whole
// card draws: inside the face, across the corners, over the border, and with a face that lets the ground
// show.
TEST(Card, ARepaintOfSomeRectanglesDrawsThemAsTheWholeCardDoes)
{
    const QRectF area(20, 10, 200, 140);
    const QRegion dirty = QRegion(60, 50, 80, 40)     // inside the face
                          | QRegion(22, 12, 30, 20)   // across the top left corner
                          | QRegion(100, 146, 40, 8)  // over the bottom border
                          | QRegion(150, 20, 60, 30)  // inside, reaching the right corner's arc
                          | QRegion(40, 100, 10, 10); // inside, beside the left border
    ASSERT_GE(dirty.rectCount(), 5);
    struct Case {
        const char* name;
        CardLook look;
    };
    for (const Case& c :
         {Case{"opaque", {.fill = ThemeColor::Bg2, .border = ThemeColor::Line, .radius = 20}},
          Case{"tinted",
               {.fill = ThemeColor::Red, .fillAlpha = 0x28, .border = ThemeColor::Red, .radius = 12}},
          Case{"border only", {.border = ThemeColor::Gold, .radius = 999}}}) {
        SCOPED_TRACE(c.name);
        QImage whole = ground();
        {
            QPainter p(&whole);
            paintCard(p, area, c.look);
        }
        QImage parts = ground();
        {
            QPainter p(&parts);
            p.setClipRegion(dirty);
            paintCard(p, area, c.look, dirty);
        }
        const QImage untouched = ground();
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QImage& expected = dirty.contains(QPoint(x, y)) ? whole : untouched;
                ASSERT_EQ(parts.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
            }
    }
}

} // namespace
} // namespace hl
