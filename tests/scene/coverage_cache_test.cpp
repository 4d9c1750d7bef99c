#include "scene/coverage_cache.h"
#include "scene/scene_fixtures.h"
#include "scene/scene_text.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace hl {
namespace {

/// The scene as Qt draws it directly: onto a pixmap, which the coverage cache never serves.
QImage drawnDirectly(const Scene& scene, QSize size, qreal dpr)
{
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintScene(scene, p, QRectF(QPointF(), QSizeF(size)));
    p.end();
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

/// The scene as a live view draws its still picture: onto a clear premultiplied image, through its cache.
QImage drawnOnImage(const Scene& scene, QSize size, qreal dpr, CoverageCache& cache)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintScene(scene, p, QRectF(QPointF(), QSizeF(size)), SceneLayer::All, &cache);
    return image;
}

/// How many pixels differ, for a readable failure.
int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct Paints {
    QString fill, stroke, faint;
};
const Paints kWarm{QStringLiteral("#c0602c"), QStringLiteral("#5a6ea0"),
                   QStringLiteral("rgba(40,200,90,0.45)")};
const Paints kCool{QStringLiteral("#1d1614"), QStringLiteral("rgba(242,235,229,0.8)"),
                   QStringLiteral("#e0703c")};

// One scene per family of shapes the dial uses, in a 120-unit square drawn at an uneven scale so that edges
// fall between pixels.
Scene discsAndRings(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    s.root.add(Node::circle(60, 60, 55).fill(c.fill).stroke(kNoPaint));
    s.root.add(Node::circle(60, 60, 50).noFill().stroke(c.stroke, 6));
    s.root.add(Node::ellipse(45, 70, 40, 22).fill(c.faint).stroke(kNoPaint).withOpacity(0.6));
    s.root.add(Node::circle(80, 40, 12).fill(c.fill).stroke(c.stroke, 2.5));
    return s;
}

Scene paths(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    s.root.add(Node::path(QStringLiteral("M 10 60 A 50 50 0 1 1 110 60 A 50 50 0 1 1 10 60 Z "
                                         "M 40 60 A 20 20 0 1 0 80 60 A 20 20 0 1 0 40 60 Z"))
                   .fill(c.fill)
                   .stroke(kNoPaint)
                   .fillRule(FillRule::EvenOdd));
    s.root.add(Node::path(QStringLiteral("M 15 100 Q 40 20 60 90 T 105 30"))
                   .noFill()
                   .stroke(c.stroke, 9)
                   .caps(LineCap::Round)
                   .joins(LineJoin::Round));
    s.root.add(Node::path(QStringLiteral("M 10 20 L 50 30 L 20 45 L 70 50"))
                   .noFill()
                   .stroke(c.faint, 5)
                   .joins(LineJoin::Miter));
    s.root.add(Node::path(QStringLiteral("M 60 10 A 45 45 0 1 1 59.9 10"))
                   .noFill()
                   .stroke(c.stroke, 2)
                   .dashes({6, 4}));
    return s;
}

Scene rectsLinesAndPolygons(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    s.root.add(Node::rect(0, 0, 120, 120).fill(c.faint).stroke(kNoPaint));
    s.root.add(Node::rect(10, 10, 50, 30, 8).fill(c.fill).stroke(c.stroke, 3));
    s.root.add(Node::polygon({{70, 10}, {110, 50}, {70, 40}, {110, 10}, {80, 60}})
                   .fill(c.fill)
                   .stroke(c.stroke, 2)
                   .joins(LineJoin::Bevel)
                   .fillRule(FillRule::EvenOdd));
    s.root.add(Node::polyline({{10, 110}, {30, 70}, {50, 100}, {70, 75}}).fill(c.faint).stroke(c.stroke, 4));
    s.root.add(Node::line(10, 60, 110, 95).stroke(c.stroke, 0.6)); // straight and thinner than a pixel
    s.root.add(Node::line(20, 90, 100, 60).stroke(c.fill, 5).caps(LineCap::Square));
    return s;
}

// Curves a pixel wide or less, which Qt draws with its hairline rasteriser, over a fill.
Scene hairlines(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    s.root.add(Node::circle(60, 60, 50).fill(c.fill).stroke(kNoPaint));
    s.root.add(Node::circle(60, 60, 40).noFill().stroke(c.stroke, 1));
    s.root.add(Node::circle(60, 60, 30).noFill().stroke(c.faint, 0.6));
    s.root.add(Node::path(QStringLiteral("M 20 50 Q 60 0 100 50")).noFill().stroke(c.stroke, 0.8));
    return s;
}

Scene turned(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    Node& g = s.root.add(Node::group().translated(8, -4).rotated(30, 60, 60).scaled(0.85).withOpacity(0.9));
    Scene parts = discsAndRings(c);
    for (Node& n : parts.root.children)
        g.add(std::move(n));
    g.add(Node::rect(30, 30, 60, 20, 5).fill(c.faint).stroke(c.stroke, 4).joins(LineJoin::Round));
    return s;
}

// Labels too large for Qt's glyph cache (over 64 device pixels), and outlined ones.
Scene largeAndOutlinedText(const Paints& c)
{
    Scene s = test::sceneOf(120, 120);
    s.root.add(Node::textAt(60, 45, QStringLiteral("Ωα"), 85).weight(700).fill(c.fill).stroke(kNoPaint));
    s.root.add(Node::textAt(60, 95, QStringLiteral("24"), 40)
                   .fill(c.faint)
                   .stroke(c.stroke, 2.5)
                   .joins(LineJoin::Round)
                   .rotated(20, 60, 95));
    return s;
}

// Whatever the shape, the transform, the colour or the screen density, a shape drawn through the cache is
// exactly the shape Qt draws directly: first when its coverage is rasterised, then from the cache in other
// colours.
TEST(CoverageCache, DrawsExactlyWhatQtDrawsInAnyColour)
{
    struct Case {
        const char* name;
        Scene (*scene)(const Paints&);
        qreal dpr;
    };
    const Case cases[] = {{"discs and rings", discsAndRings, 1},
                          {"paths", paths, 1},
                          {"rects, lines and polygons", rectsLinesAndPolygons, 1},
                          {"turned", turned, 1},
                          {"turned, high density", turned, 2},
                          {"paths, high density", paths, 2},
                          {"large and outlined text", largeAndOutlinedText, 1},
                          {"large and outlined text, high density", largeAndOutlinedText, 2}};
    const QSize size(97, 97);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageCache cache;
        const Scene warm = c.scene(kWarm);
        const Scene cool = c.scene(kCool);
        drawnOnImage(warm, size, c.dpr, cache); // a size is cached from its second repaint on
        const QImage coldFrame = drawnOnImage(warm, size, c.dpr, cache);
        const std::size_t cached = cache.bytes();
        ASSERT_GT(cached, 0u) << "the shapes went through the cache";
        EXPECT_EQ(differingPixels(coldFrame, drawnDirectly(warm, size, c.dpr)), 0);
        const QImage recoloured = drawnOnImage(cool, size, c.dpr, cache);
        EXPECT_EQ(cache.bytes(), cached) << "another colour is the same coverage";
        EXPECT_EQ(differingPixels(recoloured, drawnDirectly(cool, size, c.dpr)), 0);
    }
}

// Hairlines come from the cache too, as Qt draws them but for the pixels where two of their segments meet,
// which Qt blends twice and the cache once: those may differ by a few shades, never more. (A misplaced or
// stale shape would differ by far more.)
TEST(CoverageCache, DrawsHairlinesWithinAFewShadesOfQt)
{
    const QSize size(97, 97);
    CoverageCache cache;
    drawnOnImage(hairlines(kWarm), size, 1, cache);
    for (const Paints* paints : {&kWarm, &kCool}) {
        const Scene scene = hairlines(*paints);
        const QImage cached = drawnOnImage(scene, size, 1, cache);
        EXPECT_EQ(cache.shapes(), 4u) << "the hairlines went through the cache";
        const QImage direct = drawnDirectly(scene, size, 1);
        EXPECT_LE(test::largestChannelDifference(cached, direct), 8);
    }
}

// Large text is filled from its kept outline, as Qt fills the glyphs it draws beyond its glyph cache; and
// another text at the same place and size is another outline, never the one kept before.
TEST(CoverageCache, LargeTextIsQtsOwnGlyphFillAndFollowsItsText)
{
    const QSize size(120, 120);
    auto labelled = [](const QString& text) {
        Scene s = test::sceneOf(120, 120);
        s.root.add(Node::textAt(60, 60, text, 80).weight(700).fill(kWarm.fill).stroke(kNoPaint));
        return s;
    };
    const Scene twelve = labelled(QStringLiteral("12"));

    const scene_detail::TextLayout layout =
        scene_detail::textLayout({twelve.fontFamilies, QStringLiteral("12"), 80, 700, 0});
    QPixmap glyphs(size);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        p.translate(QPointF(60, 60) + layout.origin());
        p.scale(layout.scale, layout.scale);
        p.setPen(QColor(kWarm.fill));
        for (const QGlyphRun& run : layout.runs)
            p.drawGlyphRun(QPointF(), run);
    }
    const QImage qtGlyphs = glyphs.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(differingPixels(drawnDirectly(twelve, size, 1), qtGlyphs), 0);

    CoverageCache cache;
    drawnOnImage(twelve, size, 1, cache);
    EXPECT_EQ(differingPixels(drawnOnImage(twelve, size, 1, cache), qtGlyphs), 0);
    const Scene thirteen = labelled(QStringLiteral("13"));
    const QImage changed = drawnOnImage(thirteen, size, 1, cache);
    EXPECT_GT(differingPixels(changed, qtGlyphs), 0);
    EXPECT_EQ(differingPixels(changed, drawnDirectly(thirteen, size, 1)), 0);
}

// A view's cache holds what its last repaint drew and nothing more: not what moves each second, not a size
// the window was resized through, not a shape the still part no longer has.
TEST(CoverageCache, HoldsOnlyWhatTheLastRepaintDrew)
{
    CoverageCache cache;
    Scene scene = discsAndRings(kWarm);
    Node& pointer = scene.root.add(Node::polygon({{55, 2}, {65, 2}, {60, 12}}).fill(kWarm.fill));
    scene.movingFrom = scene.root.children.size();
    Node& hand = scene.root.add(Node::line(60, 60, 60, 15).stroke(kWarm.stroke, 4).caps(LineCap::Round));

    for (int side = 120; side < 160; ++side)
        drawnOnImage(scene, QSize(side, side), 1, cache);
    EXPECT_EQ(cache.bytes(), 0u) << "each size drawn once is drawn directly";

    drawnOnImage(scene, QSize(150, 150), 1, cache);
    drawnOnImage(scene, QSize(150, 150), 1, cache);
    const std::size_t still = cache.bytes();
    const std::size_t shapes = cache.shapes();
    EXPECT_GT(still, 0u);
    for (int second = 1; second <= 10; ++second) {
        hand.transform.angle = 6 * second;
        drawnOnImage(scene, QSize(150, 150), 1, cache);
    }
    EXPECT_EQ(cache.bytes(), still) << "the hands' new angles are not kept";
    for (int minute = 1; minute <= 10; ++minute) {
        pointer.transform = Transform{.angle = 0.5 * minute, .cx = 60, .cy = 60};
        drawnOnImage(scene, QSize(150, 150), 1, cache);
    }
    EXPECT_EQ(cache.shapes(), shapes) << "the pointer's old places are let go";
    EXPECT_EQ(differingPixels(drawnOnImage(scene, QSize(150, 150), 1, cache),
                              drawnDirectly(scene, QSize(150, 150), 1)),
              0);
}

} // namespace
} // namespace hl
