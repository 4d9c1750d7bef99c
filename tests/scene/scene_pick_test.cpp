/*
 * Tests hit-testing: finding which tagged node is painted at a point of a scene. Each test builds
 * a small scene with sceneOf, gives nodes tags with tagged, and asks either a PickIndex built once
 * from the scene or the free pickAt function over the scene. A miss is an empty optional. The
 * tests require that fill and stroke are hit only where they are painted, that the topmost node
 * under the point decides, that an untagged node answers with its nearest tagged ancestor, that
 * transforms, caps and joins shape what is hit, and that an index keeps answering after its scene
 * is gone.
 */
#include "scene/scene_fixtures.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <memory>

namespace hl {
namespace {

using namespace test;

// The circle at (50, 50) has radius 20, so (69, 50) is inside and (71.5, 50) is not. The ring has
// no fill and a 4-wide stroke centred on radius 20, covering distances 18 to 22 from (150, 50):
// 18.5 and 21.9 hit, 17.5 and 22.5 miss, and its unfilled centre misses.
TEST(ScenePick, FilledShapesByFillStrokedShapesByStroke)
{
    Scene scene = sceneOf(200, 100);
    const int filled = 0;
    const int ring = 1;
    scene.root.add(Node::circle(50, 50, 20).fill(kRed).tagged(filled));
    scene.root.add(Node::circle(150, 50, 20).noFill().stroke(kBlack, 4).tagged(ring));
    const PickIndex index(scene);
    struct Row {
        QPointF point;
        int pick;
    };
    for (const Row& row : {Row{{50, 50}, filled}, Row{{69, 50}, filled}, Row{{71.5, 50}, -1},
                           Row{{150, 50}, -1}, Row{{150, 31.5}, ring}, Row{{168.5, 50}, ring},
                           Row{{171.9, 50}, ring}, Row{{172.5, 50}, -1}, Row{{167.5, 50}, -1}}) {
        SCOPED_TRACE(testing::Message() << row.point.x() << ", " << row.point.y());
        const auto hit = index.pickAt(row.point);
        if (row.pick < 0)
            EXPECT_FALSE(hit.has_value());
        else
            EXPECT_EQ(hit, row.pick);
        // The free pickAt over the scene must give the same answer as the index built from it,
        // misses included.
        EXPECT_EQ(pickAt(scene, row.point), hit);
    }
}

TEST(ScenePick, TextByItsGlyphBox)
{
    Scene scene = sceneOf(200, 100);
    const int label = 0;
    scene.root.add(Node::textAt(100, 50, QStringLiteral("I   I"), 20).fill(kBlack).tagged(label));
    scene.root.add(
        Node::textAt(100, 80, QStringLiteral("hidden"), 20).fill(QStringLiteral("none")).tagged(label));
    // The advance is measured in the font the scene draws with, so the edges of the line's box,
    // centred on x 100, are known here. A point one unit inside the left end hits, and one unit
    // past the right end misses.
    const double advance = QFontMetricsF(sceneFont({}, 20)).horizontalAdvance(QStringLiteral("I   I"));
    // The point falls in the gap between the two letters and still hits, so text is hit over its
    // whole box, not over the glyph outlines.
    EXPECT_TRUE(pickAt(scene, {100, 50}).has_value()) << "between the letters";
    EXPECT_TRUE(pickAt(scene, {100 - advance / 2 + 1, 56}).has_value());
    EXPECT_FALSE(pickAt(scene, {100 + advance / 2 + 1, 50}).has_value());
    // A point a full font size above the anchor lies outside the box.
    EXPECT_FALSE(pickAt(scene, {100, 50 - 20}).has_value());
    EXPECT_FALSE(pickAt(scene, {100, 80}).has_value()) << "unfilled text is not drawn, so not hit";
}

TEST(ScenePick, TheTopmostNodeUnderThePointDecides)
{
    Scene scene = sceneOf(200, 100);
    const int below = 0;
    const int above = 1;
    scene.root.add(Node::rect(0, 0, 200, 100).fill(kRed).tagged(below));
    scene.root.add(Node::rect(0, 0, 50, 100).fill(kBlue).tagged(above));
    // A hand without a pick covers what is below it.
    scene.root.add(Node::line(100, 0, 100, 100).stroke(kBlack, 6));
    // Nothing painted, nothing hit: fill and stroke "none" leave the point to what is below.
    scene.root.add(Node::rect(140, 0, 60, 100).fill(QStringLiteral("none")).tagged(above));
    // Opacity does not matter.
    scene.root.add(Node::rect(20, 0, 10, 100).fill(kRed).withOpacity(0).tagged(below));

    // At x 10 the blue rect lies over the red one. At x 25 the opacity-0 rect is topmost and still
    // counts. At x 70 only the red background is under the point. At x 102 the untagged 6-wide
    // line (x 97 to 103) is on top and gives no pick. At x 170 the unpainted rect is passed over.
    // x 250 lies outside every node.
    EXPECT_EQ(pickAt(scene, {10, 50}), above);
    EXPECT_EQ(pickAt(scene, {25, 50}), below);
    EXPECT_EQ(pickAt(scene, {70, 50}), below);
    EXPECT_EQ(pickAt(scene, {102, 50}), std::nullopt);
    EXPECT_EQ(pickAt(scene, {170, 50}), below);
    EXPECT_EQ(pickAt(scene, {250, 50}), std::nullopt);
}

TEST(ScenePick, TheInnermostPickOfTheHitNodeWins)
{
    Scene scene = sceneOf(100, 100);
    const int outer = 0;
    const int inner = 1;
    Node& group = scene.root.add(Node::group().tagged(outer));
    group.add(Node::rect(0, 0, 50, 50).fill(kRed));
    Node& sub = group.add(Node::group());
    sub.add(Node::rect(50, 0, 50, 50).fill(kRed).tagged(inner));
    sub.add(Node::rect(0, 50, 50, 50).fill(kRed).tagged(99)); // whatever number the builder chose
    scene.root.add(Node::rect(50, 50, 50, 50).fill(kRed));

    // The untagged rect under (25, 25) answers with its group's tag. The rect under (75, 25) has
    // its own tag, which wins over the group's. The untagged root-level rect at (75, 75) has no
    // tagged ancestor, so that point gives no pick.
    EXPECT_EQ(pickAt(scene, {25, 25}), outer);
    EXPECT_EQ(pickAt(scene, {75, 25}), inner);
    EXPECT_EQ(pickAt(scene, {25, 75}), 99);
    EXPECT_EQ(pickAt(scene, {75, 75}), std::nullopt);
}

TEST(ScenePick, FollowsTransforms)
{
    Scene scene = sceneOf(200, 200);
    const int pick = 0;
    // A 40 x 10 bar, doubled, turned to point down and moved: it covers x 80..100, y 50..130.
    scene.root.add(Node::group().translated(100, 50).rotated(90).scaled(2))
        .add(Node::rect(0, 0, 40, 10).fill(kRed).tagged(pick));
    // (90, 120) lies inside the turned bar. (120, 55) is beside it, and (90, 135) is past its end
    // at y 130.
    EXPECT_TRUE(pickAt(scene, {90, 120}).has_value());
    EXPECT_FALSE(pickAt(scene, {120, 55}).has_value());
    EXPECT_FALSE(pickAt(scene, {90, 135}).has_value());
    // A scaled stroke is hit over its scaled width.
    Scene ring = sceneOf(200, 200);
    // The circle is scaled by 5 about the origin, then moved. It has radius 50, and its 2-wide
    // stroke becomes 10 wide, covering 45 to 55 from (100, 100): 54.5 hits and 55.5 misses.
    ring.root.add(Node::circle(0, 0, 10).noFill().stroke(kBlack, 2).scaled(5).translated(100, 100).tagged(0));
    EXPECT_TRUE(pickAt(ring, {100 + 54.5, 100}).has_value());
    EXPECT_FALSE(pickAt(ring, {100 + 55.5, 100}).has_value());
}

TEST(ScenePick, CapsAndJoinsShapeTheStroke)
{
    struct Row {
        LineCap cap;
        LineJoin join;
        QPointF point;
        bool hit;
    };
    // A line from (20, 50) to (100, 50) 10 wide, then sharply back up to (20, 40).
    const std::vector<Row> rows = {
        {LineCap::Butt, LineJoin::Round, {17, 50}, false},
        {LineCap::Square, LineJoin::Round, {17, 50}, true},
        {LineCap::Round, LineJoin::Round, {17, 50}, true},
        {LineCap::Round, LineJoin::Round, {16, 54}, false},
        {LineCap::Square, LineJoin::Round, {16, 54}, true},
        {LineCap::Butt, LineJoin::Round, {60, 54}, true},
        // Past the corner: the miter would be 16 widths long, beyond SVG's limit of 4, so it becomes a bevel;
        // a round join bulges 5 past the corner point.
        {LineCap::Butt, LineJoin::Miter, {108, 48}, false},
        {LineCap::Butt, LineJoin::Round, {103, 48}, true},
        {LineCap::Butt, LineJoin::Bevel, {103, 48}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(row.cap) << static_cast<int>(row.join) << " at "
                                        << row.point.x() << ", " << row.point.y());
        // Each row gets a fresh scene, since cap and join are set on the node. Against the start
        // at x 20 with half width 5: a butt end stops at x 20, so (17, 50) misses. A square cap
        // reaches x 15 and covers (16, 54). A round cap covers (17, 50) but not (16, 54), which is
        // about 5.7 from the end point.
        Scene scene = sceneOf(200, 100);
        scene.root.add(Node::polyline({{20, 50}, {100, 50}, {20, 40}})
                           .noFill()
                           .stroke(kBlack, 10)
                           .caps(row.cap)
                           .joins(row.join)
                           .tagged(0));
        EXPECT_EQ(pickAt(scene, row.point).has_value(), row.hit);
    }
    // A right angle is within the miter limit: its square tip is hit, where a round join would not reach.
    for (LineJoin join : {LineJoin::Miter, LineJoin::Round}) {
        Scene corner = sceneOf(100, 100);
        corner.root.add(
            Node::polyline({{10, 50}, {50, 50}, {50, 90}}).noFill().stroke(kBlack, 10).joins(join).tagged(0));
        // The corner is at (50, 50), and (54, 46) is about 5.7 from it. That is beyond a round
        // join's radius of 5 but inside the miter's square tip, which reaches (55, 45).
        EXPECT_EQ(pickAt(corner, {54, 46}).has_value(), join == LineJoin::Miter);
    }
}

TEST(ScenePick, AnIndexAnswersForTheSceneItWasBuiltFrom)
{
    auto scene = std::make_unique<Scene>(sceneOf(100, 100));
    scene->root.add(Node::path(QStringLiteral("M10 10h30v30h-30z")).fill(kRed).tagged(7));
    const PickIndex index(*scene);
    // Emptying the scene changes what the free pickAt sees, while the index keeps what it took
    // when it was built.
    scene->root.children.clear();
    EXPECT_FALSE(pickAt(*scene, {20, 20}).has_value());
    // The scene is destroyed and the path cache is filled with other paths, so the answers below
    // must not depend on the scene or on the cache still holding the square's path.
    scene.reset();
    for (int i = 0; i < 5000; ++i)
        cachedSvgPath(QStringLiteral("M0 0L%1 0").arg(i)); // cycles the path cache
    ASSERT_TRUE(index.pickAt({20, 20}).has_value());
    EXPECT_EQ(index.pickAt({20, 20}), 7);
    EXPECT_FALSE(index.pickAt({50, 50}).has_value());
}

} // namespace
} // namespace hl
