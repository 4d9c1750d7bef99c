#include "scene/scene_render.h"

#include <QLineF>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <thread>
#include <vector>

namespace hl {
namespace {

QString number(double v)
{
    const double rounded = std::round(v * 1000) / 1000 + 0.0; // + 0.0 turns -0 into 0
    return QString::number(rounded, 'g', 10);
}

/// The path as "M x y", "L x y" and "C x1 y1 x2 y2 x y" items (three decimals), which is what Qt keeps.
QString describe(const QPainterPath& path)
{
    QStringList items;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            items << QStringLiteral("M %1 %2").arg(number(e.x), number(e.y));
        } else if (e.isLineTo()) {
            items << QStringLiteral("L %1 %2").arg(number(e.x), number(e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const auto c2 = path.elementAt(i + 1);
            const auto to = path.elementAt(i + 2);
            items << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                         .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(to.x),
                              number(to.y));
            i += 2;
        }
    }
    return items.join(u' ');
}

struct Case {
    const char* data;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.data << '"';
}

class PathDataGrammar : public testing::TestWithParam<Case> {};

TEST_P(PathDataGrammar, ParsesToTheseSegments)
{
    const Case& c = GetParam();
    EXPECT_EQ(describe(parseSvgPath(QString::fromUtf8(c.data))).toStdString(), c.expected)
        << "data: " << c.data;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataGrammar,
    testing::Values(Case{"M10 20L30 40", "M 10 20 L 30 40"},
                    Case{"m10 20l5 5h10v-5", "M 10 20 L 15 25 L 25 25 L 25 20"},
                    Case{"M10 20H30V40h-5v-5", "M 10 20 L 30 20 L 30 40 L 25 40 L 25 35"},
                    // Extra pairs after a moveto are linetos of the same case.
                    Case{"M10 10 20 20 30 10", "M 10 10 L 20 20 L 30 10"},
                    Case{"m10 10 20 20 30 -10", "M 10 10 L 30 30 L 60 20"},
                    Case{"M0 0H10 20V5 15", "M 0 0 L 10 0 L 20 0 L 20 5 L 20 15"},
                    Case{"M0 0L1 1 2 0 3 1", "M 0 0 L 1 1 L 2 0 L 3 1"},
                    Case{"M0 0C0 10 10 10 10 0 10 -10 20 -10 20 0",
                         "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0"},
                    // A moveto alone draws nothing, and a second one replaces it.
                    Case{"M10 10M20 20L30 30", "M 20 20 L 30 30"},
                    // After z the current point is the subpath's start: a relative moveto counts from there.
                    Case{"M30 40 100 40 100 100zm50 50h30v70",
                         "M 30 40 L 100 40 L 100 100 L 30 40 M 80 90 L 110 90 L 110 160"},
                    Case{"M30 40L100 40 100 100Z M80 90", "M 30 40 L 100 40 L 100 100 L 30 40 M 80 90"},
                    // A drawing command straight after z starts a new subpath at the closed one's start.
                    Case{"M10 10L10 20L20 10zL100 100", "M 10 10 L 10 20 L 20 10 L 10 10 M 10 10 L 100 100"},
                    Case{"M10 10L10 20L20 10zl5 5", "M 10 10 L 10 20 L 20 10 L 10 10 M 10 10 L 15 15"},
                    // Smooth curves reflect the previous control point only after their own family.
                    Case{"M0 0C0 10 10 10 10 0S20 -10 20 0", "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0"},
                    Case{"M0 0c0 10 10 10 10 0s10 -10 10 0", "M 0 0 C 0 10 10 10 10 0 C 10 -10 20 -10 20 0"},
                    Case{"M0 0S10 10 20 0", "M 0 0 C 0 0 10 10 20 0"},
                    Case{"M0 0Q5 5 10 0S15 5 20 0", "M 0 0 C 3.333 3.333 6.667 3.333 10 0 C 10 0 15 5 20 0"},
                    Case{"M0 0Q10 10 20 0", "M 0 0 C 6.667 6.667 13.333 6.667 20 0"},
                    Case{"M0 0Q10 10 20 0T40 0",
                         "M 0 0 C 6.667 6.667 13.333 6.667 20 0 C 26.667 -6.667 33.333 -6.667 40 0"},
                    Case{"M0 0q10 10 20 0t20 0t20 0",
                         "M 0 0 C 6.667 6.667 13.333 6.667 20 0 C 26.667 -6.667 33.333 -6.667 40 0 "
                         "C 46.667 6.667 53.333 6.667 60 0"},
                    Case{"M0 0T20 0", "M 0 0 C 0 0 6.667 0 20 0"},
                    Case{"M0 0C0 10 10 10 10 0T20 0", "M 0 0 C 0 10 10 10 10 0 C 10 0 13.333 0 20 0"},
                    // A smooth quadratic after another reflects that one's control point, even when it was
                    // the current point.
                    Case{"M0 0T10 0T20 0", "M 0 0 C 0 0 3.333 0 10 0 C 16.667 0 20 0 20 0"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, PathDataGrammar,
    testing::Values(
        Case{"M3e1 4E1L1.5e2 1.6e+2 15000e-2 .6e2l-5E+1-0e0", "M 30 40 L 150 160 L 150 60 L 100 60"},
        Case{"M.5.5 3.5.5.5 1", "M 0.5 0.5 L 3.5 0.5 L 0.5 1"}, Case{"M10-20L-.5-.5", "M 10 -20 L -0.5 -0.5"},
        Case{"M 20 140 h 10-20", "M 20 140 L 30 140 L 10 140"}, Case{"M+1+2L+.5e1-1e-1", "M 1 2 L 5 -0.1"},
        Case{"  M 10 , 20 ,L\t30\n40\r\n ", "M 10 20 L 30 40"}, Case{"M10,20,30,40", "M 10 20 L 30 40"},
        Case{"M50, 200 c0,-100 150,-100 150,0 0,-100 150,-100 150,0",
             "M 50 200 C 50 100 200 100 200 200 C 200 100 350 100 350 200"}));

INSTANTIATE_TEST_SUITE_P(
    ArcFlags, PathDataGrammar,
    testing::Values(
        // Flags are one character each, so they may run into each other and into the next number.
        Case{"M0 0a10 10 0 0110 10", "M 0 0 C 5.523 0 10 4.477 10 10"},
        Case{"M0 0a10 10 0 0 1 10 10", "M 0 0 C 5.523 0 10 4.477 10 10"},
        Case{"M0 0a10,10,0,0,1,10,10", "M 0 0 C 5.523 0 10 4.477 10 10"},
        Case{"M0 0a10 10 0 01-10-10", "M 0 0 C -5.523 0 -10 -4.477 -10 -10"},
        // Zero radius: a straight line; identical end points: nothing.
        Case{"M0 0A0 5 0 0 1 20 0", "M 0 0 L 20 0"}, Case{"M0 0A5 0 0 0 1 20 0L20 5", "M 0 0 L 20 0 L 20 5"},
        Case{"M5 5A10 10 0 0 1 5 5L10 10", "M 5 5 L 10 10"},
        Case{"M0 0a-10-10 0 0110 10", "M 0 0 C 5.523 0 10 4.477 10 10"}));

INSTANTIATE_TEST_SUITE_P(
    ErrorsStopTheData, PathDataGrammar,
    testing::Values(
        // Everything before the first error is kept; the command it breaks is not.
        Case{"M10 10L20 20L30", "M 10 10 L 20 20"}, Case{"M 30 40 L 110 160 L 150#80", "M 30 40 L 110 160"},
        Case{"M 20 100 H 40#90", "M 20 100 L 40 100"},
        Case{"M 30 40 L 150 40 L 150 90 X L 30 60", "M 30 40 L 150 40 L 150 90"},
        Case{"M0 0L10 10 20", "M 0 0 L 10 10"}, Case{"M10 10L20 20z 30 30", "M 10 10 L 20 20 L 10 10"},
        Case{"M0 0C1 2 3 4 5", "M 0 0"}, Case{"M0 0L1e 2", "M 0 0"}, Case{"M0 0L1..2 3", "M 0 0 L 1 0.2"},
        Case{"M0 0L,1 2", "M 0 0 L 1 2"}, Case{"M0 0L1,,2", "M 0 0"}, Case{"M0 0L1 2 3e999 4", "M 0 0 L 1 2"},
        // Flags must be 0 or 1, and a flag cannot be taken from the middle of a number.
        Case{"M100 100h-25a25 25 0 -1 0 25 -25z", "M 100 100 L 75 100"},
        Case{"M100 100h25a25 25 0 6 0 -25 25z", "M 100 100 L 125 100"},
        Case{"M100 100h-25a25 25 0 1 -1 25 25z", "M 100 100 L 75 100"},
        Case{"M100 100h-25a25 2501 025 -25z", "M 100 100 L 75 100"},
        // Data that does not start with a moveto draws nothing.
        Case{"", ""}, Case{"   ", ""}, Case{"none", ""}, Case{"L10 10", ""}, Case{"10 10", ""},
        Case{"A5 5 0 0 1 50 50", ""}, Case{"# invalid", ""}));

INSTANTIATE_TEST_SUITE_P(FoundByFuzzing, PathDataGrammar,
                         testing::Values(
                             // A number too long for the fast reader keeps its sign.
                             Case{"M0 0L-11111111111111111111111111111111111111111111111111111111111111111 0",
                                  "M 0 0 L -1.111111111e+64 0"},
                             Case{"M0 0L+11111111111111111111111111111111111111111111111111111111111111111 0",
                                  "M 0 0 L 1.111111111e+64 0"}));

// Radii or rotations at the edge of the number range once gave an arc a NaN sweep, which was then cast to a
// segment count (undefined behaviour). Such an arc is drawn as its chord, as renderers draw it.
TEST(ArcConversion, ExtremeNumbersGiveAFiniteArcToTheEndPoint)
{
    struct Row {
        const char* data;
        QPointF end;
    };
    // Qt itself drops coordinates beyond 1e128, so only the arcs that stay within them can be followed to
    // their end; the others must still come out finite.
    for (const Row& row : {Row{"M2 1A4 2 1e308 000 4", {0, 4}}, Row{"M0 0A1e-170 1 0 0 0 1 0", {1, 0}},
                           Row{"M1e200 0A1 1 0 0 0 0 0", {}}}) {
        SCOPED_TRACE(row.data);
        const QPainterPath path = parseSvgPath(QString::fromLatin1(row.data));
        for (int i = 0; i < path.elementCount(); ++i)
            EXPECT_TRUE(std::isfinite(path.elementAt(i).x) && std::isfinite(path.elementAt(i).y)) << i;
        if (!row.end.isNull()) {
            EXPECT_EQ(path.currentPosition(), row.end);
        }
    }
}

/// Largest distance from the ellipse (centre, radii, rotation in degrees) over points sampled along the path.
double ellipseError(const QPainterPath& path, QPointF centre, double rx, double ry, double rotation)
{
    QTransform toUnit;
    toUnit.scale(1 / rx, 1 / ry);
    toUnit.rotate(-rotation);
    toUnit.translate(-centre.x(), -centre.y());
    double worst = 0;
    for (int i = 0; i <= 200; ++i) {
        const QPointF p = toUnit.map(path.pointAtPercent(i / 200.0));
        worst = std::max(worst, std::fabs(std::hypot(p.x(), p.y()) - 1) * std::max(rx, ry));
    }
    return worst;
}

TEST(ArcConversion, FollowsTheEllipseAndEndsExactly)
{
    // A half circle with the sweep flag set runs through the negative y side (clockwise on screen).
    const QPainterPath half = parseSvgPath(u"M0 0A10 10 0 0 1 20 0");
    EXPECT_LT(ellipseError(half, {10, 0}, 10, 10, 0), 0.01);
    EXPECT_NEAR(half.pointAtPercent(0.5).y(), -10, 0.01);
    EXPECT_EQ(half.currentPosition(), QPointF(20, 0));

    // The same with the sweep flag clear runs below.
    EXPECT_NEAR(parseSvgPath(u"M0 0A10 10 0 0 0 20 0").pointAtPercent(0.5).y(), 10, 0.01);

    // Radii too small to reach the end point are scaled up until they just do.
    EXPECT_EQ(describe(parseSvgPath(u"M0 0A1 1 0 0 1 20 0")), describe(half));
    EXPECT_EQ(describe(parseSvgPath(u"M0 0A2 1 0 0 1 20 0")),
              describe(parseSvgPath(u"M0 0A10 5 0 0 1 20 0")));

    // A rotated ellipse too small for its end points: scaled up, the arc is half of it, centred on the
    // chord's middle, with the start point on it.
    const QPainterPath rotated = parseSvgPath(u"M 30 40 A 40 30 20 1 1 150 100");
    EXPECT_EQ(rotated.currentPosition(), QPointF(150, 100));
    const QPointF centre(90, 70);
    const QPointF start = QTransform().rotate(-20).map(QPointF(30, 40) - centre);
    const double k = std::hypot(start.x() / 40, start.y() / 30);
    EXPECT_LT(ellipseError(rotated, centre, 40 * k, 30 * k, 20), 0.05);
}

TEST(ArcConversion, SplitsIntoQuarterTurnsAtMost)
{
    struct Row {
        const char16_t* data;
        int curves;
    };
    for (const Row& row : {Row{u"M0 0A10 10 0 0 1 10 10", 1}, Row{u"M0 0A10 10 0 0 1 20 0", 2},
                           Row{u"M0 0A10 10 0 1 1 10 -10", 3}, Row{u"M0 0A10 10 0 1 1 0.01 0", 4}}) {
        SCOPED_TRACE(QString::fromUtf16(row.data).toStdString());
        const QPainterPath p = parseSvgPath(row.data);
        int curves = 0;
        for (int i = 0; i < p.elementCount(); ++i)
            curves += p.elementAt(i).isCurveTo() ? 1 : 0;
        EXPECT_EQ(curves, row.curves);
    }
    // The nearly full circle stays on the circle even though it spans almost 360 degrees.
    const QPainterPath ring = parseSvgPath(u"M0 0A10 10 0 1 1 0.01 0");
    EXPECT_LT(ellipseError(ring, ring.boundingRect().center(), 10, 10, 0), 0.01);
}

TEST(PathFill, UsesNonzeroWinding)
{
    // Two nested squares wound the same way: nonzero fills the inner one too.
    const QPainterPath p = parseSvgPath(u"M0 0H30V30H0zM10 10H20V20H10z");
    EXPECT_EQ(p.fillRule(), Qt::WindingFill);
    EXPECT_TRUE(p.contains(QPointF(15, 15)));
}

TEST(PathCache, ParsesEachStringOnceAndStaysCorrectPastItsLimit)
{
    const QString d = QStringLiteral("M0 0L10 10");
    const QPainterPath first = cachedSvgPath(d);
    EXPECT_EQ(first, cachedSvgPath(QString(d)));
    EXPECT_EQ(describe(first), "M 0 0 L 10 10");

    for (int i = 0; i < 10000; ++i) {
        const QString data = QStringLiteral("M0 0L%1 1").arg(i);
        ASSERT_EQ(cachedSvgPath(data).currentPosition(), QPointF(i, 1)) << i;
    }
    EXPECT_EQ(describe(cachedSvgPath(d)), "M 0 0 L 10 10");
}

TEST(PathCache, CanBeUsedFromTwoThreads)
{
    auto work = [](int offset) {
        for (int i = 0; i < 3000; ++i) {
            const QString data = QStringLiteral("M0 0L%1 %2").arg(i % 500).arg(offset);
            if (cachedSvgPath(data).currentPosition() != QPointF(i % 500, offset)) return false;
        }
        return true;
    };
    bool a = false;
    bool b = false;
    std::thread t1([&] { a = work(1); });
    std::thread t2([&] { b = work(2); });
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

} // namespace
} // namespace hl
