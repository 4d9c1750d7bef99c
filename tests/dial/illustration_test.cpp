/*
 * Checks the illustrations drawn for the dials' art kinds. Each kind adds one group of shapes to a
 * parent node, and an unknown kind adds nothing. A size of zero collapses every shape onto the
 * centre, only certain palette colours are used, and only thorns use dashes and only alphaomega
 * uses text. illustrationPicture frames a picture in a square scene that holds it whole. The
 * helpers gather the art kinds from the catalogue, draw a kind into a fresh group, and map a found
 * node's own geometry into scene coordinates.
 */
#include "dial/dial_catalogue.h"
#include "dial/illustration.h"
#include "scene/scene_render.h"
#include "support/scene_query.h"

#include <gtest/gtest.h>

#include <QSet>

namespace hl {
namespace {

using test::collect;

// Repeated art keys are kept, so if two dials shared a kind that illustrationKinds lists only
// once, the comparison would fail.
QStringList catalogueArtKinds()
{
    QStringList kinds;
    for (const DialPack& pack : dialPacks())
        for (const DialEntry& d : pack.dials)
            if (!d.art.isEmpty()) kinds << d.art;
    return kinds;
}

Node drawn(const QString& kind, double cx, double cy, double size, const ThemePalette& tc)
{
    Node parent = Node::group();
    addIllustration(parent, kind, cx, cy, size, tc);
    return parent;
}

// The bounding box of a node's own geometry in the coordinates of its parent chain.
QRectF sceneBounds(const test::Found& f)
{
    const Node& n = *f.node;
    QRectF local;
    // Text is taken as the point at its anchor, since its extent is not measured here. Groups give
    // an empty box because collect reaches their children separately.
    switch (n.kind) {
    case NodeKind::Path:
        local = cachedSvgPath(n.d).boundingRect();
        break;
    case NodeKind::Circle:
        local = QRectF(n.x - n.r, n.y - n.r, 2 * n.r, 2 * n.r);
        break;
    case NodeKind::Ellipse:
        local = QRectF(n.x - n.rx, n.y - n.ry, 2 * n.rx, 2 * n.ry);
        break;
    case NodeKind::Line:
        local = QRectF(QPointF(n.x, n.y), QPointF(n.x2, n.y2)).normalized();
        break;
    case NodeKind::Rect:
        local = QRectF(n.x, n.y, n.width, n.height);
        break;
    case NodeKind::Polygon:
    case NodeKind::Polyline: {
        QPolygonF poly(QList<QPointF>(n.points.begin(), n.points.end()));
        local = poly.boundingRect();
        break;
    }
    case NodeKind::Text:
        local = QRectF(n.x, n.y, 0, 0);
        break;
    case NodeKind::Group:
        return {};
    }
    // toScene holds the transforms of the node's parent chain, so boxes from nested groups are
    // comparable.
    return f.toScene.mapRect(local);
}

TEST(Illustration, EveryCatalogueArtKindIsDrawn)
{
    const QStringList kinds = catalogueArtKinds();
    // 59 of the 84 dials carry art.
    ASSERT_EQ(kinds.size(), 59);
    EXPECT_EQ(illustrationKinds(), kinds) << "one drawing per illustrated dial, in catalogue order";
    const ThemePalette& tc = getThemePalette(u"volcanic");
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        const Node parent = drawn(kind, 500, 380, 196, tc);
        // addIllustration adds exactly one child, a group that holds all of the picture's shapes.
        ASSERT_EQ(parent.children.size(), 1u);
        EXPECT_GE(parent.children.front().children.size(), 3u) << "a picture, not a placeholder";
    }
}

TEST(Illustration, UnknownKindLeavesTheCallerAlone)
{
    Node parent = Node::group();
    parent.add(Node::circle(1, 2, 3));
    addIllustration(parent, u"unicorn", 500, 500, 100, getThemePalette(u"volcanic"));
    addIllustration(parent, u"", 500, 500, 100, getThemePalette(u"volcanic"));
    // Neither an unknown kind nor an empty one appends anything, and the existing circle is left
    // unchanged.
    ASSERT_EQ(parent.children.size(), 1u);
    EXPECT_EQ(parent.children.front().r, 3);
    EXPECT_FALSE(isIllustrationKind(u"unicorn"));
}

// At size 0 every coordinate must scale down to the centre (321, 123), so any offset not
// multiplied by size shows up here.
TEST(Illustration, SizeZeroCollapsesOntoTheCentre)
{
    for (const QString& kind : illustrationKinds()) {
        SCOPED_TRACE(kind.toStdString());
        Scene scene;
        addIllustration(scene.root, kind, 321, 123, 0, getThemePalette(u"volcanic"));
        for (const test::Found& f : collect(scene, [](const Node& n) { return n.kind != NodeKind::Group; })) {
            const QRectF b = sceneBounds(f);
            EXPECT_NEAR(b.left(), 321, 1e-9);
            EXPECT_NEAR(b.right(), 321, 1e-9);
            EXPECT_NEAR(b.top(), 123, 1e-9);
            EXPECT_NEAR(b.bottom(), 123, 1e-9);
        }
    }
}

TEST(Illustration, PaintsOnlyWithIllustrationColours)
{
    // volcanic's fields are all distinct colours, so each colour names the field it came from.
    const ThemePalette& tc = getThemePalette(u"volcanic");
    QHash<QString, QString> fieldOf;
    for (const PaletteField& f : paletteFields())
        fieldOf.insert(tc.*(f.member), QString::fromLatin1(f.name));
    // Reverse map from colour to field name. If two fields shared a colour, the map would hold
    // fewer than 19 entries.
    ASSERT_EQ(fieldOf.size(), 19);
    const QSet<QString> allowed = {"ink", "face",   "bg2",    "gold",    "green",
                                   "red", "violet", "inkDim", "inkFaint"};
    for (const QString& kind : illustrationKinds()) {
        SCOPED_TRACE(kind.toStdString());
        Scene scene;
        addIllustration(scene.root, kind, 500, 500, 196, tc);
        scene.forEachNode([&](const Node& n) {
            for (const std::optional<QString>& paint : {n.style.fill, n.style.stroke}) {
                if (!paint || *paint == u"none") continue;
                // A colour that no field has maps to an empty name, which is not allowed, so
                // literal colours fail too.
                EXPECT_TRUE(allowed.contains(fieldOf.value(*paint))) << paint->toStdString();
            }
        });
    }
}

TEST(Illustration, OnlyThornsDashAndOnlyAlphaOmegaWrites)
{
    const ThemePalette& tc = getThemePalette(u"volcanic");
    QStringList dashed, written;
    for (const QString& kind : illustrationKinds()) {
        Scene scene;
        addIllustration(scene.root, kind, 500, 500, 196, tc);
        scene.forEachNode([&](const Node& n) {
            // A kind is recorded once per matching node: alphaomega appears twice for its two text
            // nodes, and thorns once, so it has a single dashed node.
            if (n.style.dashArray && !n.style.dashArray->empty()) dashed << kind;
            if (n.kind == NodeKind::Text) written << kind;
        });
    }
    EXPECT_EQ(dashed, QStringList{"thorns"});
    EXPECT_EQ(written, (QStringList{"alphaomega", "alphaomega"})) << "the two letters";
}

// Shown alone, every picture is whole: the dove's sprig reaches past the 500-unit box the others keep to,
// and the box grows for it rather than cutting it off.
TEST(IllustrationPicture, ShowsEveryPictureWhole)
{
    const ThemePalette& tc = getThemePalette(kDefaultThemeKey);
    for (const QString& kind : illustrationKinds()) {
        SCOPED_TRACE(kind.toStdString());
        const Scene picture = illustrationPicture(kind, tc);
        // The picture is square and at least 500 units wide.
        EXPECT_EQ(picture.width, picture.height);
        EXPECT_GE(picture.width, 500);
        const QRectF box(0, 0, picture.width, picture.height);
        // Every painted shape must lie inside the picture's own box.
        for (const QRectF& b : paintedBounds(picture, 1, picture.root.children.size()))
            EXPECT_TRUE(box.contains(b))
                << b.left() << "," << b.top() << " " << b.width() << "x" << b.height();
    }
    EXPECT_GT(illustrationPicture(u"dove", tc).width, 500) << "the sprig needs the room";
    EXPECT_EQ(illustrationPicture(u"lamb", tc).width, 500) << "the others keep the dial's box";
    // An unknown kind gives an empty scene.
    EXPECT_TRUE(illustrationPicture(u"unicorn", tc).root.children.empty());
}

} // namespace
} // namespace hl
