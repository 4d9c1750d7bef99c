/*
 * Tests the SVG text that toSvg writes for a scene. parseSvg reads the output back into a flat
 * list of elements in document order. findElement picks the nth element of a name, and attr reads
 * one of its attributes as a std::string for gtest messages. The tests check the root element's
 * size and viewBox, escaping, how transforms, opacity, translucent colours, stroke details and
 * text are written, and finally that rsvg-convert, when installed, renders the exported file
 * within the fuzzy tolerance of our own render.
 */
#include "scene/scene_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl {
namespace {

using namespace test;

// One element as read back: its local name, its attributes, and the character data directly inside
// it; text inside a child element goes to the child.
struct SvgElement {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

/// Every element of the document in order, or a failure when it is not well-formed XML.
std::vector<SvgElement> parseSvg(const QString& svg, QString* error)
{
    // Elements are kept by index in `open`, not by pointer, because push_back on `out` may
    // reallocate and move them. The back of `open` is the innermost element still open, which
    // receives the characters read.
    std::vector<SvgElement> out;
    QXmlStreamReader xml(svg);
    std::vector<size_t> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            open.push_back(out.size());
            out.push_back({xml.name().toString(), xml.attributes(), {}});
            // Any element outside the SVG namespace marks an error, but reading goes on.
            if (xml.namespaceUri() != u"http://www.w3.org/2000/svg") *error = QStringLiteral("namespace");
        } else if (xml.isCharacters() && !open.empty()) {
            out[open.back()].text += xml.text();
        } else if (xml.isEndElement()) {
            open.pop_back();
        }
    }
    // A well-formedness error overwrites any namespace error. `error` is only ever written, never
    // cleared, so the caller must pass it empty to learn anything from it.
    if (xml.hasError()) *error = xml.errorString();
    return out;
}

/// An attribute of an element as a std::string, for readable failure messages.
std::string attr(const SvgElement* e, const char* name)
{
    // A null element gives a marker string, so a failed lookup fails the comparison with a message
    // instead of crashing. An attribute that is absent reads as an empty string.
    return e ? e->attributes.value(QLatin1String(name)).toString().toStdString()
             : std::string("<no element>");
}

// `nth` counts matches from zero and is decremented only on a name match, because of the
// short-circuit. With nth 1, the first match compares 1 and leaves 0, and the second match
// returns.
const SvgElement* findElement(const std::vector<SvgElement>& elements, QStringView name, int nth = 0)
{
    for (const SvgElement& e : elements)
        if (e.name == name && nth-- == 0) return &e;
    return nullptr;
}

TEST(SceneSvg, IsAStandaloneSvgDocument)
{
    Scene scene = sceneOf(400, 300);
    scene.root.add(Node::circle(10, 20, 5).fill(kRed));
    // The scene is 400 by 300 drawn at 800 by 600. The width and height carry the output size, and
    // the viewBox carries the scene's own size.
    const QString svg = toSvg(scene, QSizeF(800, 600));
    EXPECT_TRUE(svg.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\""));
    QString error;
    const auto elements = parseSvg(svg, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(elements.empty());
    const SvgElement& root = elements.front();
    EXPECT_EQ(root.name, u"svg");
    EXPECT_EQ(attr(&root, "version"), "1.1");
    EXPECT_EQ(attr(&root, "width"), "800");
    EXPECT_EQ(attr(&root, "height"), "600");
    EXPECT_EQ(attr(&root, "viewBox"), "0 0 400 300");
    const SvgElement* circle = findElement(elements, u"circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(attr(circle, "cx"), "10");
    EXPECT_EQ(attr(circle, "r"), "5");
    EXPECT_EQ(attr(circle, "fill"), "#ff0000");

    // With no size given, the output takes the scene's size.
    const auto defaultSize = parseSvg(toSvg(scene), &error);
    EXPECT_EQ(attr(&defaultSize.front(), "width"), "400");
}

TEST(SceneSvg, EscapesTextAndAttributes)
{
    const QString awkward = QStringLiteral("<Fish & \"Loaves\"> 'five' 主日 🕊");
    Scene scene;
    // U+0001 cannot appear in XML 1.0. The export must drop it, and the remaining markup
    // characters, CJK and emoji must come back unchanged.
    scene.root.add(Node::textAt(10, 20, awkward + QChar(0x0001), 12).fill(kBlack));
    // `<` and `&` in a path's data must be escaped inside the attribute and read back as written.
    scene.root.add(Node::path(QStringLiteral("M0 0 L<1&2>")).stroke(kBlack));
    QString error;
    const auto elements = parseSvg(toSvg(scene), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const SvgElement* text = findElement(elements, u"text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, awkward) << "a control character XML cannot hold is dropped";
    EXPECT_EQ(attr(findElement(elements, u"path"), "d"), "M0 0 L<1&2>");
}

TEST(SceneSvg, WritesTransformsWithoutIdentityParts)
{
    Scene scene;
    Node& g = scene.root.add(Node::group().translated(10, 20).rotated(30, 5, 6).scaled(2));
    g.add(Node::rect(0, 0, 1, 1).rotated(45));
    g.add(Node::rect(0, 0, 1, 1).scaled(0.5));
    g.add(Node::rect(0, 0, 1, 1).translated(-1.5, 0));
    g.add(Node::rect(0, 0, 1, 1));
    QString error;
    const auto elements = parseSvg(toSvg(scene), &error);
    // Parts are written in the order translate, rotate, scale. A rotation carries its centre only
    // when one was given, and a part at its identity value is left out, down to no transform
    // attribute at all.
    EXPECT_EQ(attr(findElement(elements, u"g"), "transform"), "translate(10 20) rotate(30 5 6) scale(2)");
    EXPECT_EQ(attr(findElement(elements, u"rect", 0), "transform"), "rotate(45)");
    EXPECT_EQ(attr(findElement(elements, u"rect", 1), "transform"), "scale(0.5)");
    EXPECT_EQ(attr(findElement(elements, u"rect", 2), "transform"), "translate(-1.5 0)");
    EXPECT_FALSE(findElement(elements, u"rect", 3)->attributes.hasAttribute(QLatin1String("transform")));
}

TEST(SceneSvg, FoldsOpacityAndTranslucentColoursIntoEachLeaf)
{
    Scene scene;
    Node& g = scene.root.add(Node::group().withOpacity(0.5).fill(QStringLiteral("rgba(255, 0, 0, 0.4)")));
    g.add(Node::rect(0, 0, 1, 1));
    g.add(Node::rect(0, 0, 1, 1).fill(QStringLiteral("#00ff0080")).stroke(QStringLiteral("#123"), 2));
    g.add(Node::rect(0, 0, 1, 1).fill(kBlue).withOpacity(0.5));
    g.add(Node::line(0, 0, 1, 1).stroke(QStringLiteral("rgb(1,2,3)")));
    scene.root.add(Node::rect(0, 0, 1, 1).fill(QStringLiteral("transparent")));
    QString error;
    const QString svg = toSvg(scene);
    const auto elements = parseSvg(svg, &error);
    EXPECT_FALSE(svg.contains(u" opacity=")) << "group opacity would composite differently from the painter";
    // The group keeps only the colour of its translucent fill. The colour's 0.4 alpha and the
    // group's 0.5 opacity move into each leaf, so the first rect gets 0.5 × 0.4 = 0.2.
    EXPECT_EQ(attr(findElement(elements, u"g"), "fill"), "#ff0000");
    const SvgElement* first = findElement(elements, u"rect", 0);
    EXPECT_EQ(attr(first, "fill-opacity"), "0.2");
    const SvgElement* second = findElement(elements, u"rect", 1);
    EXPECT_EQ(attr(second, "fill"), "#00ff00");
    // #00ff0080 has alpha 128/255, about 0.502, which times the group's 0.5 gives 0.25098, written
    // to three places as 0.251. The opaque stroke carries the group opacity alone.
    EXPECT_EQ(attr(second, "fill-opacity"), "0.251");
    EXPECT_EQ(attr(second, "stroke"), "#123");
    EXPECT_EQ(attr(second, "stroke-opacity"), "0.5");
    EXPECT_EQ(attr(second, "stroke-width"), "2");
    // The rect's own 0.5 multiplies with the group's 0.5 to give 0.25.
    EXPECT_EQ(attr(findElement(elements, u"rect", 2), "fill-opacity"), "0.25");
    const SvgElement* line = findElement(elements, u"line");
    EXPECT_EQ(attr(line, "stroke"), "rgb(1,2,3)");
    EXPECT_FALSE(line->attributes.hasAttribute(QLatin1String("fill-opacity"))) << "a line has no fill";
    // The fourth rect lies outside the group, and its "transparent" fill is written as none.
    EXPECT_EQ(attr(findElement(elements, u"rect", 3), "fill"), "none");
}

TEST(SceneSvg, WritesStrokeDetailsAndFillRule)
{
    Scene scene;
    scene.root.add(Node::path(QStringLiteral("M0 0L5 5"))
                       .stroke(kBlack, 1.5)
                       .caps(LineCap::Square)
                       .joins(LineJoin::Round)
                       .dashes({3, 1.5})
                       .fillRule(FillRule::EvenOdd));
    scene.root.add(Node::rect(0, 0, 10, 10, 4).dashes({}));
    scene.root.add(Node::polygon({{0, 0}, {1.5, 2}, {3, 0}}));
    QString error;
    const auto elements = parseSvg(toSvg(scene), &error);
    const SvgElement* path = findElement(elements, u"path");
    EXPECT_EQ(attr(path, "stroke-linecap"), "square");
    EXPECT_EQ(attr(path, "stroke-linejoin"), "round");
    // Dash lengths are joined with commas.
    EXPECT_EQ(attr(path, "stroke-dasharray"), "3,1.5");
    EXPECT_EQ(attr(path, "fill-rule"), "evenodd");
    const SvgElement* rect = findElement(elements, u"rect");
    // An empty dash list is written as an explicit none. A single corner radius is written as both
    // rx and ry.
    EXPECT_EQ(attr(rect, "stroke-dasharray"), "none");
    EXPECT_EQ(attr(rect, "rx"), "4");
    EXPECT_EQ(attr(rect, "ry"), "4");
    EXPECT_EQ(attr(findElement(elements, u"polygon"), "points"), "0,0 1.5,2 3,0");
}

TEST(SceneSvg, WritesTextAsThePainterDrawsIt)
{
    Scene scene;
    Node& g = scene.root.add(Node::group().stroke(kRed, 2));
    g.add(Node::textAt(10, 20, QStringLiteral("Lent"), 14.5).weight(600).spacing(1.2).fill(kBlack));
    g.add(Node::textAt(10, 40, QStringLiteral(" two  spaces"), 10).stroke(kBlue));
    QString error;
    const auto elements = parseSvg(toSvg(scene), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The font family sits on the root svg element, and without families it is the generic
    // sans-serif.
    EXPECT_EQ(attr(&elements.front(), "font-family"), "sans-serif") << "no families: the platform's own";
    scene.fontFamilies = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK JP")};
    // Named families are quoted, with sans-serif added last as a fallback. The checks that follow
    // still read the first export.
    EXPECT_EQ(attr(&parseSvg(toSvg(scene), &error).front(), "font-family"),
              "\"Noto Sans\", \"Noto Sans CJK JP\", sans-serif");
    const SvgElement* text = findElement(elements, u"text");
    // Middle anchor and central baseline place the text centred on its anchor point.
    EXPECT_EQ(attr(text, "text-anchor"), "middle");
    EXPECT_EQ(attr(text, "dominant-baseline"), "central");
    EXPECT_EQ(attr(text, "font-size"), "14.5");
    EXPECT_EQ(attr(text, "font-weight"), "600");
    EXPECT_EQ(attr(text, "letter-spacing"), "1.2");
    EXPECT_FALSE(text->attributes.hasAttribute(QLatin1String("stroke")))
        << "it inherits the group's, as SVG does";
    const SvgElement* spaced = findElement(elements, u"text", 1);
    // Leading and doubled spaces survive only with xml:space set to preserve. A text with no
    // weight set gets no font-weight.
    EXPECT_EQ(attr(spaced, "xml:space"), "preserve");
    EXPECT_FALSE(spaced->attributes.hasAttribute(QLatin1String("font-weight")));
    EXPECT_EQ(attr(spaced, "stroke"), kBlue.toStdString()) << "its own stroke outlines the glyphs";
    EXPECT_EQ(spaced->text, u" two  spaces");
}

/// A scene of shapes only (fonts differ between renderers): every kind, style feature and transform.
Scene shapesScene()
{
    Scene s = sceneOf(200, 200);
    Node& root = s.root;
    root.add(Node::rect(0, 0, 200, 200).fill(QStringLiteral("#f6f1e7")));
    root.add(Node::circle(40, 40, 30).fill(QStringLiteral("#c62828")).stroke(QStringLiteral("#3b3026"), 4));
    root.add(Node::rect(80, 10, 60, 40, 10, 5).fill(QStringLiteral("#2e7d32")).stroke(kBlack, 2));
    root.add(Node::circle(170, 40, 22).noFill().stroke(kBlue, 3).dashes({6, 4}));
    root.add(
        Node::ellipse(40, 110, 30, 15).fill(QStringLiteral("rgba(0, 0, 255, 0.5)")).rotated(30, 40, 110));
    // A polygon with a round join, and next a filled polyline whose fill is closed while its
    // stroke is not.
    root.add(Node::polygon({{80, 80}, {130, 90}, {100, 130}})
                 .fill(QStringLiteral("#ffb300"))
                 .stroke(kBlack, 3)
                 .joins(LineJoin::Round));
    root.add(Node::polyline({{140, 80}, {190, 80}, {150, 130}})
                 .fill(QStringLiteral("#7a4fa0"))
                 .stroke(QStringLiteral("#00000099"), 5)
                 .joins(LineJoin::Bevel)
                 .caps(LineCap::Square));
    Node& faded = root.add(Node::group().withOpacity(0.6).translated(0, 140));
    // The path uses the arc, quadratic, smooth quadratic, cubic and smooth cubic commands in
    // relative form, inside a translucent group that is moved down by 140.
    faded.add(
        Node::path(QStringLiteral("M10 10a25 20 30 1 1 40 20q10 20 30 0t30 0c10 -30 40 10 50 -20s20 10 30 0"))
            .noFill()
            .stroke(QStringLiteral("#3b3026"), 3)
            .caps(LineCap::Round));
    // An inner square inside the outer one, filled even-odd, leaves a hole.
    faded.add(Node::path(QStringLiteral("M120 5h40v40h-40zM130 15h20v20h-20z"))
                  .fill(QStringLiteral("#00897b"))
                  .fillRule(FillRule::EvenOdd));
    faded.add(Node::line(170, 10, 195, 50).stroke(kRed, 6).caps(LineCap::Round));
    // Just inside the miter limit (a 30 degree corner): a miter, where a misread limit would bevel it.
    root.add(Node::polyline({{150, 196}, {158, 166}, {166, 196}}).noFill().stroke(kBlack, 6));
    // Half scale and a turn about (200, 300) place the rect near the bottom middle. Its stroke is
    // translucent white.
    root.add(Node::group().scaled(0.5).rotated(-20, 200, 300))
        .add(Node::rect(160, 280, 60, 30)
                 .fill(QStringLiteral("#5d4037"))
                 .stroke(QStringLiteral("#ffffffcc"), 4));
    return s;
}

TEST(SceneSvg, AnotherRendererShowsWhatThePainterShows)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    // The test is skipped rather than failed on machines without the converter.
    if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not on PATH";
    const Scene scene = shapesScene();
    const QSize size(300, 300);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile svgFile(dir.filePath(QStringLiteral("scene.svg")));
    ASSERT_TRUE(svgFile.open(QIODevice::WriteOnly));
    // Writing at 300 by 300 makes the 200-unit scene scale by 1.5 in both renders.
    svgFile.write(toSvg(scene, QSizeF(size)).toUtf8());
    svgFile.close();
    const QString pngPath = dir.filePath(QStringLiteral("scene.png"));
    QProcess process;
    process.start(rsvg, {QStringLiteral("-o"), pngPath, svgFile.fileName()});
    // The test gives up after 30 seconds. A nonzero exit fails with the converter's own error
    // output.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QImage theirs(pngPath);
    // The converter's image size follows the width and height attributes, which equal the
    // requested size.
    ASSERT_EQ(theirs.size(), size);
    // Our render over white, at the same size, compared under fuzzyDifference's defaults: one
    // pixel of reach and 48 shades per channel.
    const QImage ours = renderScene(scene, size, Qt::white);
    // Only antialiasing may differ: a handful of edge pixels, against thousands for a misplaced shape.
    EXPECT_LE(test::fuzzyDifference(ours, theirs), 30);
}

} // namespace
} // namespace hl
