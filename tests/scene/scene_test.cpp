#include "scene/render_compare.h"
#include "scene/scene_fixtures.h"
#include "scene/scene_text.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>

namespace hl {
namespace {

using namespace test;

TEST(SceneTree, ChainedSettersFillTheNodeAndAddKeepsIt)
{
    Scene scene;
    const int pick = 3;

    Node& added = scene.root.add(Node::circle(1, 2, 3)
                                     .fill(kRed)
                                     .stroke(kBlue, 2)
                                     .caps(LineCap::Round)
                                     .joins(LineJoin::Bevel)
                                     .dashes({1, 2})
                                     .withOpacity(0.5)
                                     .rotated(30, 4, 5)
                                     .translated(6, 7)
                                     .scaled(2)
                                     .tagged(pick));
    EXPECT_EQ(&added, &scene.root.children.back());
    EXPECT_EQ(added.kind, NodeKind::Circle);
    EXPECT_EQ(added.r, 3);
    EXPECT_EQ(added.style.fill, kRed);
    EXPECT_EQ(added.style.stroke, kBlue);
    EXPECT_EQ(added.style.strokeWidth, 2);
    EXPECT_EQ(added.style.lineCap, LineCap::Round);
    EXPECT_EQ(added.style.lineJoin, LineJoin::Bevel);
    EXPECT_EQ(added.style.dashArray, (std::vector<double>{1, 2}));
    EXPECT_EQ(added.opacity, 0.5);
    EXPECT_EQ(added.transform.angle, 30);
    EXPECT_EQ(added.transform.cx, 4);
    EXPECT_EQ(added.transform.tx, 6);
    EXPECT_EQ(added.transform.scale, 2);
    EXPECT_EQ(added.tag, pick);

    const Node text = Node::textAt(10, 20, QStringLiteral("Advent"), 14).weight(700).spacing(1.5);
    EXPECT_EQ(text.kind, NodeKind::Text);
    EXPECT_EQ(text.text, QStringLiteral("Advent"));
    EXPECT_EQ(text.fontSize, 14);
    EXPECT_EQ(text.fontWeight, 700);
    EXPECT_EQ(text.letterSpacing, 1.5);
    EXPECT_EQ(Node::rect(1, 2, 3, 4).noFill().style.fill, QStringLiteral("none"));
}

TEST(ScenePaint, StyleInheritsFromGroupsAsSvgDoes)
{
    Scene scene = sceneOf(100, 40);
    scene.root.add(Node::circle(10, 20, 8)); // SVG's initial values: black fill, no stroke
    Node& group = scene.root.add(Node::group().fill(kRed).stroke(kBlue, 4));
    group.add(Node::rect(30, 10, 20, 20));
    group.add(Node::rect(60, 10, 20, 20).noFill());
    group.add(Node::rect(85, 10, 10, 20).stroke(QStringLiteral("none")));
    const QImage img = render(scene);

    EXPECT_TRUE(pixelIs(img, 10, 20, Qt::black));
    EXPECT_TRUE(pixelIs(img, 19, 20, Qt::white)) << "no stroke by default";
    EXPECT_TRUE(pixelIs(img, 40, 20, Qt::red));
    EXPECT_TRUE(pixelIs(img, 30, 20, Qt::blue)) << "inherited stroke, centred on the edge";
    EXPECT_TRUE(pixelIs(img, 70, 20, Qt::white));
    EXPECT_TRUE(pixelIs(img, 60, 20, Qt::blue));
    EXPECT_TRUE(pixelIs(img, 90, 20, Qt::red));
    EXPECT_TRUE(pixelIs(img, 84, 20, Qt::white)) << "the stroke was switched off";
}

TEST(ScenePaint, OpacityMultipliesDownTheTreeAndAppliesToEachLeaf)
{
    Scene scene = sceneOf(110, 40);
    Node& half = scene.root.add(Node::group().withOpacity(0.5));
    half.add(Node::rect(0, 0, 20, 40).fill(kBlack).withOpacity(0.5));
    // Two overlapping children of a translucent group each get the opacity, so the overlap is darker.
    half.add(Node::rect(30, 0, 20, 40).fill(kBlack));
    half.add(Node::rect(40, 0, 20, 40).fill(kBlack));
    // The fill and the stroke of one node are each drawn at the node's opacity.
    scene.root.add(Node::rect(85, 10, 20, 20).fill(kBlack).stroke(kBlack, 8).withOpacity(0.5));
    // A colour's own alpha multiplies in too; "none" paints nothing.
    scene.root.add(Node::rect(62, 0, 8, 40).fill(QStringLiteral("#00000080")).withOpacity(0.5));
    scene.root.add(Node::rect(70, 0, 4, 40).fill(QStringLiteral("none")));
    const QImage img = render(scene);

    EXPECT_TRUE(pixelIs(img, 10, 20, QColor(191, 191, 191), 2));
    EXPECT_TRUE(pixelIs(img, 35, 20, QColor(128, 128, 128), 2));
    EXPECT_TRUE(pixelIs(img, 45, 20, QColor(64, 64, 64), 2));
    EXPECT_TRUE(pixelIs(img, 65, 20, QColor(191, 191, 191), 2));
    EXPECT_TRUE(pixelIs(img, 72, 20, Qt::white));
    EXPECT_TRUE(pixelIs(img, 95, 20, QColor(128, 128, 128), 2)) << "fill only";
    EXPECT_TRUE(pixelIs(img, 87, 20, QColor(64, 64, 64), 2)) << "stroke over fill";
    EXPECT_TRUE(pixelIs(img, 83, 20, QColor(128, 128, 128), 2)) << "stroke only, outside the fill";
}

TEST(ScenePaint, DashesAreInUserUnitsWhateverTheWidthOrScale)
{
    struct Row {
        std::vector<double> dashes;
        double width;
        double scale;
        std::vector<int> on;  ///< x positions (image pixels) that must be painted
        std::vector<int> off; ///< and those that must not
    };
    const std::vector<Row> rows = {
        {{10, 10}, 2, 1, {5, 25, 45}, {15, 35}},
        {{10, 10}, 6, 1, {5, 25, 45}, {15, 35}},
        {{10, 10}, 2, 2, {10, 50}, {30, 70}},
        // An odd count is repeated: 10 on, 5 off, 5 on, 10 off, 5 on, 5 off.
        {{10, 5, 5}, 2, 1, {2, 17, 32}, {12, 25, 37}},
        // All zeros or a negative entry draw a solid line.
        {{0, 0}, 2, 1, {5, 15, 25, 35}, {}},
        {{10, -1}, 2, 1, {5, 15, 25, 35}, {}},
        {{}, 2, 1, {5, 15, 25, 35}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "dashes of " << row.dashes.size() << ", width " << row.width
                                        << ", scale " << row.scale);
        Scene scene = sceneOf(100, 20);
        scene.root.add(Node::group().scaled(row.scale))
            .add(Node::line(0, 5, 50, 5).stroke(kBlack, row.width).dashes(row.dashes));
        const QImage img = render(scene);
        const int y = static_cast<int>(5 * row.scale);
        for (int x : row.on)
            EXPECT_TRUE(pixelIs(img, x, y, Qt::black, 40));
        for (int x : row.off)
            EXPECT_TRUE(pixelIs(img, x, y, Qt::white, 40));
    }
}

TEST(ScenePaint, RectCornerRadiiFollowSvgRules)
{
    Scene scene = sceneOf(200, 40);
    scene.root.add(Node::rect(0, 0, 40, 20, 100, 0).fill(kBlack));   // ry taken from rx, both clamped
    scene.root.add(Node::rect(50, 0, 40, 20, 0, 6).fill(kBlack));    // rx taken from ry
    scene.root.add(Node::rect(100, 0, 40, 20).fill(kBlack));         // square corners
    scene.root.add(Node::rect(150, 0, 40, 20, -5, -5).fill(kBlack)); // negative radii count as none
    const QImage img = render(scene);

    EXPECT_TRUE(pixelIs(img, 2, 2, Qt::white)) << "rx clamped to 20, ry to 10";
    EXPECT_TRUE(pixelIs(img, 20, 1, Qt::black));
    EXPECT_TRUE(pixelIs(img, 4, 10, Qt::black, 40));
    EXPECT_TRUE(pixelIs(img, 4, 2, Qt::white, 40)) << "a 20 x 10 corner, not a 10 x 10 one";
    EXPECT_TRUE(pixelIs(img, 50, 0, Qt::white));
    EXPECT_TRUE(pixelIs(img, 52, 5, Qt::black, 60));
    EXPECT_TRUE(pixelIs(img, 100, 0, Qt::black, 60));
    EXPECT_TRUE(pixelIs(img, 150, 0, Qt::black, 60));
}

TEST(ScenePaint, LinesNeverFillAndPolylinesFillAsIfClosed)
{
    Scene scene = sceneOf(100, 40);
    scene.root.add(Node::line(0, 20, 30, 20).fill(kRed)); // no stroke: nothing at all
    const std::vector<QPointF> corner = {{40, 35}, {40, 5}, {90, 35}};
    scene.root.add(Node::polyline(corner).fill(kRed).stroke(kBlue, 2));
    const QImage img = render(scene);

    EXPECT_EQ(inkBox(img.copy(0, 0, 35, 40)), QRect());
    EXPECT_TRUE(pixelIs(img, 45, 30, Qt::red));
    EXPECT_TRUE(pixelIs(img, 40, 20, Qt::blue, 60));
    EXPECT_TRUE(pixelIs(img, 60, 34, Qt::red, 10)) << "the closing edge is filled to but not stroked";
}

TEST(ScenePaint, EvenOddFillRuleLeavesNestedHolesOpen)
{
    const QString squares = QStringLiteral("M0 0H30V30H0zM10 10H20V20H10z");
    Scene scene = sceneOf(70, 30);
    scene.root.add(Node::path(squares).fill(kBlack));
    scene.root.add(Node::path(squares).fill(kBlack).fillRule(FillRule::EvenOdd).translated(40, 0));
    const QImage img = render(scene);
    EXPECT_TRUE(pixelIs(img, 15, 15, Qt::black));
    EXPECT_TRUE(pixelIs(img, 55, 15, Qt::white));
    EXPECT_TRUE(pixelIs(img, 45, 15, Qt::black));
}

TEST(ScenePaint, NothingToDrawDrawsNothing)
{
    Scene scene = sceneOf(60, 20);
    scene.root.add(Node::rect(0, 0, 20, 20).fill(QStringLiteral("none")).stroke(kBlack, 0));
    scene.root.add(Node::circle(30, 10, 0).fill(kBlack).stroke(kBlack, 2));
    scene.root.add(Node::rect(40, 0, 0, 20).fill(kBlack).stroke(kBlack, 2));
    scene.root.add(Node::ellipse(50, 10, 5, -1).fill(kBlack));
    scene.root.add(Node::path(QStringLiteral("L 10 10")).stroke(kBlack, 2));
    scene.root.add(Node::polygon({{1, 1}}).stroke(kBlack, 2));
    scene.root.add(Node::textAt(30, 10, QStringLiteral("x"), 0));
    scene.root.add(Node::rect(0, 0, 60, 20).fill(QStringLiteral("not a colour")));
    EXPECT_EQ(inkBox(render(scene)), QRect());
}

TEST(ScenePaint, NonFiniteNumbersSkipOnlyTheirNode)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    Scene scene = sceneOf(40, 20);
    scene.root.add(Node::group().translated(nan, 0)).add(Node::rect(0, 0, 40, 20).fill(kRed));
    scene.root.add(Node::circle(inf, 5, 5).fill(kRed));
    scene.root.add(Node::polygon({{0, 0}, {nan, 3}, {5, 5}}).fill(kRed));
    scene.root.add(Node::rect(10, 5, 10, 10).fill(kBlack));
    const QImage img = render(scene);
    EXPECT_EQ(inkBox(img), QRect(10, 5, 10, 10));
    EXPECT_TRUE(toSvg(scene).contains(u"<rect x=\"10\""));
    EXPECT_FALSE(toSvg(scene).contains(u"nan", Qt::CaseInsensitive));
}

TEST(ScenePaint, TransformsApplyScaleThenRotationThenTranslation)
{
    Scene scene = sceneOf(100, 60);
    // Scaled to 20 x 20, turned a quarter clockwise about the origin (to x -20..0, y 0..20), then moved.
    scene.root.add(Node::rect(0, 0, 10, 10).fill(kBlack).scaled(2).rotated(90).translated(50, 20));
    // Turned half a turn about its own centre: stays in place.
    scene.root.add(Node::rect(70, 10, 20, 10).fill(kRed).rotated(180, 80, 15));
    const QImage img = render(scene);
    EXPECT_EQ(inkBox(img.copy(0, 0, 60, 60)), QRect(30, 20, 20, 20));
    EXPECT_EQ(inkBox(img.copy(60, 0, 40, 60)).translated(60, 0), QRect(70, 10, 20, 10));
}

TEST(ScenePaint, TextIsCentredOnItsAnchorWithTrailingLetterSpacingCounted)
{
    const QString text = QStringLiteral("HHHH");
    const QFontMetricsF metrics(sceneFont({}, 20, 700));
    const double baseline = 50 + (metrics.ascent() - metrics.descent()) / 2;
    for (double spacing : {0.0, 8.0}) {
        SCOPED_TRACE(spacing);
        Scene scene = sceneOf(200, 100);
        scene.root.add(Node::textAt(100, 50, text, 20).weight(700).spacing(spacing).fill(kBlack));
        const QRect ink = inkBox(render(scene));
        ASSERT_FALSE(ink.isEmpty());
        // Browsers count the spacing after the last letter too, which moves the ink half of it to the left.
        EXPECT_NEAR(ink.left() + ink.width() / 2.0, 100 - spacing / 2, 1.0);
        EXPECT_NEAR(ink.bottom() + 1, baseline, 1.0) << "capitals stand on the baseline";
    }
}

// The digital time is a new line every minute and is drawn once; kept, each would stay for good.
TEST(ScenePaint, KeepsAShapedLineFromItsSecondUseOn)
{
    const auto lineOf = [](const QString& text) {
        Scene s = sceneOf(100, 40);
        s.root.add(Node::textAt(50, 20, text, 12));
        return s;
    };
    render(lineOf(QStringLiteral("Advent")));
    render(lineOf(QStringLiteral("Advent")));
    const std::size_t kept = scene_detail::textCacheSize();
    for (int minute = 0; minute < 60; ++minute)
        render(lineOf(QStringLiteral("10:%1").arg(minute, 2, 10, QChar(u'0'))));
    EXPECT_EQ(scene_detail::textCacheSize(), kept) << "an hour of minutes, each drawn once, keeps nothing";
    render(lineOf(QStringLiteral("10:59")));
    EXPECT_EQ(scene_detail::textCacheSize(), kept + 1) << "a line drawn again is kept";
}

TEST(ScenePaint, RotatedTextIsCentredAndTurned)
{
    Scene scene = sceneOf(100, 100);
    scene.root.add(Node::group().rotated(90, 50, 50))
        .add(Node::textAt(50, 50, QStringLiteral("HHHHHH"), 12).fill(kBlack));
    const QRect ink = inkBox(render(scene));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.top() + ink.height() / 2.0, 50, 1.5);
}

TEST(ScenePaint, TargetKeepsTheAspectRatioAndCentres)
{
    Scene scene = sceneOf(100, 50);
    scene.root.add(Node::rect(0, 0, 100, 50).fill(kBlack));
    const QImage img = renderScene(scene, QSize(100, 100), Qt::white);
    EXPECT_EQ(img.size(), QSize(100, 100));
    EXPECT_EQ(img.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(inkBox(img), QRect(0, 25, 100, 50));
    EXPECT_TRUE(renderScene(scene, QSize(0, 10)).isNull());
}

// Pixels of two images of one size whose channels differ by more than `tolerance`.
int pixelsOff(const QImage& a, const QImage& b, int tolerance)
{
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            off += channelDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance ? 1 : 0;
    return off;
}

// The scene drawn eight times as large over white, each 8×8 block averaged: what a pixel shows when it takes
// the share of its square each shape covers, to within a few shades.
QImage supersampled(const Scene& scene, QSize size)
{
    constexpr int kFactor = 8;
    QImage big(size * kFactor, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::white);
    QPainter painter(&big);
    paintScene(scene, painter, QRectF(QPointF(), QSizeF(big.size())), SceneLayer::All);
    painter.end();
    QImage truth(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int sum[3] = {};
            for (int j = 0; j < kFactor; ++j) {
                const auto* row = reinterpret_cast<const QRgb*>(big.constScanLine(kFactor * y + j));
                for (int i = 0; i < kFactor; ++i) {
                    const QRgb c = row[kFactor * x + i];
                    sum[0] += qRed(c);
                    sum[1] += qGreen(c);
                    sum[2] += qBlue(c);
                }
            }
            constexpr int kSamples = kFactor * kFactor;
            truth.setPixel(x, y,
                           qRgb((sum[0] + kSamples / 2) / kSamples, (sum[1] + kSamples / 2) / kSamples,
                                (sum[2] + kSamples / 2) / kSamples));
        }
    }
    return truth;
}

// What moves each second is drawn by cheaper means than Qt's stroker: a thick hand straight into the pixels
// as one round-ended shape, a thin one square-ended, a translucent thin one in short pieces, and under a clip
// only the part that shows. Each must look as the one stroke does: true to the shape within a few shades
// but for a few pixels (where two lines cross, or at a thin line's end), as near as Qt's stroker comes to
// it (whose round ends are chords, some pixels lighter by tens of shades), and along a line within a few
// shades of that stroker.
TEST(ScenePaint, MovingLinesLookAsTheOneStrokeDoes)
{
    struct Case {
        const char* name;
        double width;
        double opacity;
        LineCap cap;
        int along; ///< shades a line may differ by away from its ends
    };
    const Case cases[] = {{"thick, round", 9, 1, LineCap::Round, 8},
                          {"thin, round", 1.3, 1, LineCap::Round, 8},
                          {"thin and translucent", 1.3, 0.5, LineCap::Round, 8},
                          {"thin and translucent, square", 1.3, 0.5, LineCap::Square, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = sceneOf(300, 300);
        scene.root.add(Node::rect(0, 0, 300, 300).fill(QStringLiteral("#203040")));
        scene.movingFrom = scene.root.children.size();
        scene.root.add(
            Node::line(150, 150, 40, 290).stroke(kRed, c.width).caps(c.cap).withOpacity(c.opacity));
        scene.root.add(
            Node::line(150, 150, 280, 20).stroke(kBlue, c.width).caps(c.cap).withOpacity(c.opacity));
        const auto draw = [](const Scene& s, SceneLayer layer, const QRect& clip) {
            QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            if (!clip.isNull()) p.setClipRect(clip);
            if (layer == SceneLayer::Moving) paintScene(s, p, QRectF(0, 0, 300, 300), SceneLayer::Still);
            paintScene(s, p, QRectF(0, 0, 300, 300), layer);
            return image;
        };
        // The same lines drawn with the still picture: Qt's stroker, each line in one piece.
        Scene still = scene;
        still.movingFrom = still.root.children.size();
        const QImage stroked = draw(still, SceneLayer::All, QRect());

        const QImage moving = draw(scene, SceneLayer::Moving, QRect());
        EXPECT_LE(pixelsOff(moving, supersampled(still, QSize(300, 300)), 8), 10);
        EXPECT_LE(largestChannelDifference(moving, stroked), 48);
        const QRect part(60, 200, 70, 60); // across the red line, away from its ends
        const QImage clipped = draw(scene, SceneLayer::Moving, part);
        EXPECT_LE(largestChannelDifference(clipped.copy(part), stroked.copy(part)), c.along)
            << "under a clip";
        EXPECT_LE(largestChannelDifference(moving.copy(part), stroked.copy(part)), c.along);

        // At two device pixels a unit, the same pixels: the moving layer lands where the painter's device
        // transform puts it.
        QImage sharp(300, 300, QImage::Format_ARGB32_Premultiplied);
        sharp.setDevicePixelRatio(2);
        sharp.fill(Qt::white);
        {
            QPainter p(&sharp);
            p.setClipRect(QRect(0, 0, 150, 150));
            paintScene(scene, p, QRectF(0, 0, 150, 150), SceneLayer::Still);
            paintScene(scene, p, QRectF(0, 0, 150, 150), SceneLayer::Moving);
        }
        sharp.setDevicePixelRatio(1);
        EXPECT_LE(largestChannelDifference(sharp, moving), 2) << "at two device pixels a unit";
    }
}

} // namespace
} // namespace hl
