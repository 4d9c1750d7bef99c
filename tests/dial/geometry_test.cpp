/*
 * Tests the number formatting used to write SVG path data, and the dial geometry built on it:
 * sector and circle paths, seeded hand-drawn wobble, verse line splitting by width units, text
 * badges, the packing of ring bands and the progress angle of each ring. Paths are compared as
 * exact strings, so these formatting rules fix the output character for character.
 */
#include "dial/geometry.h"
#include "util/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

// fixedNumber rounds the double's true binary value rather than its decimal spelling, breaks exact
// ties away from zero, and never writes a negative zero.
TEST(NumberFormat, FixedDecimalsRoundTheExactValueWithTiesAway)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {.value = 828.1, .decimals = 2, .text = "828.10"}, // trailing zero kept
        {.value = 500, .decimals = 1, .text = "500.0"},
        {.value = 0.125, .decimals = 2, .text = "0.13"}, // an exact tie goes up in magnitude
        {.value = -0.125, .decimals = 2, .text = "-0.13"},
        {.value = 2.675, .decimals = 2, .text = "2.67"},   // 2.675 is really 2.67499999..., not a tie
        {.value = 9.995, .decimals = 2, .text = "9.99"},   // likewise below the tie
        {.value = 9.9951, .decimals = 2, .text = "10.00"}, // carries into the integer part
        {.value = -0.004, .decimals = 2, .text = "0.00"},  // no negative zero in path data
        {.value = 153.52035, .decimals = 2, .text = "153.52"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedNumber(c.value, c.decimals), QString::fromLatin1(c.text));
    }
}

// shortestNumber writes the fewest digits that parse back to the same double, with no exponent
// even for large values, and prints -0 as "0".
TEST(NumberFormat, ShortestFormReadsBackExactly)
{
    EXPECT_EQ(shortestNumber(490), "490");
    EXPECT_EQ(shortestNumber(473.88), "473.88");
    EXPECT_EQ(shortestNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestNumber(-0.0), "0");
    EXPECT_EQ(shortestNumber(1e21), "1000000000000000000000") << "never an exponent";
    EXPECT_EQ(shortestNumber(0.86), "0.86");
}

// Worked example: the centre is (500,500) and angle 0 is at the top, running clockwise. At 315°
// the outer point is 500 − 490·sin45° = 153.52 on both axes, and at 405° (that is, 45°) it is x =
// 846.48. The inner radius 464 gives 500 ± 328.10. The outer arc sweeps clockwise (flag 1), then a
// line goes to the inner end and the inner arc returns (flag 0).
TEST(Geometry, SectorPathMatchesTheWorkedExample)
{
    const QString expected = "M 153.52 153.52 A 490 490 0 0 1 846.48 153.52 L 828.10 171.90 "
                             "A 464 464 0 0 0 171.90 171.90 Z";
    EXPECT_EQ(sectorPath(490, 464, 315, 405), expected);
    EXPECT_EQ(sectorPath(490, 464, -45, 45), expected) << "the same sector written from a negative start";
    EXPECT_TRUE(sectorPath(490, 464, 45, 135).startsWith("M 846.48 153.52 "));
}

// The split tokens are M, x, y, A, rx, ry, rotation, large-arc, sweep, so items 6 to 8 are the
// rotation and the two flags.
TEST(Geometry, LargeArcFlagOnlyBeyondHalfACircle)
{
    struct Case {
        double start, end;
        const char* flags;
    };
    const Case cases[] = {
        {.start = 0, .end = 180, .flags = "0 0 1"},
        {.start = 0, .end = 181, .flags = "0 1 1"},
        {.start = 90, .end = 0, .flags = "0 1 1"}, // a negative sweep wraps to 270
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1..%2").arg(c.start).arg(c.end).toStdString());
        const QStringList items = sectorPath(490, 464, c.start, c.end).split(' ');
        EXPECT_EQ(items.mid(6, 3).join(' '), c.flags);
    }
}

TEST(Geometry, CircleOutlineIsOneOpenArc)
{
    // The arc ends 0.01 short of where it starts, because an SVG arc whose end point equals its
    // start point is not drawn. The y of 500 − 473.88 shows the circle uses the shortest form, not
    // fixed decimals.
    EXPECT_EQ(circlePath(490), "M 500 10 A 490 490 0 1 1 499.99 10");
    EXPECT_EQ(circlePath(473.88), "M 500 26.120000000000005 A 473.88 473.88 0 1 1 499.99 26.120000000000005");
}

TEST(Geometry, HandDrawnShapesAreRepeatable)
{
    // jitter is a pure function of its seed, and its magnitude never exceeds the second argument.
    EXPECT_EQ(jitter(3, 6), jitter(3, 6));
    for (double seed : {0.5, 1.3, 7.2, 11.0, 97.7}) {
        EXPECT_LE(std::fabs(jitter(seed, 2)), 2.0);
    }
    const QString line = wobblyLinePath(500, 520, 500, 300, 7.2, 2);
    EXPECT_EQ(line, wobblyLinePath(500, 520, 500, 300, 7.2, 2));
    // Line end points are written with one decimal, and the line is made of quadratic curves.
    EXPECT_TRUE(line.startsWith("M 500.0 520.0 Q ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" 500.0 300.0"));

    const QStringList circle = wobblyCirclePath(497, 3, 6).split(' ');
    // The circle has 24 segments, and every command letter is its own token: 25 × 3 = 75 tokens.
    EXPECT_EQ(circle.size(), 25 * 3) << "M and 24 L commands, each with two numbers";
    EXPECT_EQ(circle.first(), "M");
    EXPECT_NE(circle.last(), "Z") << "left open";
}

TEST(Geometry, VerseSplitsNearTheMiddle)
{
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    // Latin letters count 0.5 units and wide characters count 1, and text of up to 18 units stays
    // on one line.
    const QString latin36 = QString(36, QChar(u'a'));
    const Case cases[] = {
        {.name = "36 Latin letters are 18 units: one line", .text = latin36, .lines = {latin36}},
        {.name = "18 ideographs: one line",
         .text = QString(18, QChar(u'字')),
         .lines = {QString(18, QChar(u'字'))}},
        {.name = "18.5 units without a break: after ceil(n/2) code points, splitting a word",
         .text = QString(37, QChar(u'b')),
         .lines = {QString(19, QChar(u'b')), QString(18, QChar(u'b'))}},
        {.name = "breaks after the space nearest the middle; the break stays on the first line",
         .text = "Come to me, all who labor and are heavy laden",
         .lines = {"Come to me, all who ", "labor and are heavy laden"}},
        {.name = "two breaks equally near the middle: the earlier wins",
         .text = "aaaaaaaaaaaaaaaaa b cccccccccccccccccc", // spaces at 9 and 10 units, the middle at 9.5
         .lines = {"aaaaaaaaaaaaaaaaa ", "b cccccccccccccccccc"}},
        {.name = "CJK punctuation breaks and leading punctuation is trimmed from the second line",
         .text = "你的话是我脚前的灯，是我路上的光。我要遵守",
         .lines = {"你的话是我脚前的灯，", "是我路上的光。我要遵守"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitVerseLines(c.text), c.lines);
    }
}

// Ideographs, full-width punctuation, Hangul, hiragana and katakana are 1 unit wide. Other
// characters, accented Latin included, are 0.5.
TEST(Geometry, CharWidthCountsEveryWideScriptAsOne)
{
    EXPECT_EQ(charWidth(U'a'), 0.5);
    EXPECT_EQ(charWidth(U'字'), 1);
    EXPECT_EQ(charWidth(U'。'), 1);
    EXPECT_EQ(charWidth(U'，'), 1);
    EXPECT_EQ(charWidth(U'가'), 1);
    EXPECT_EQ(charWidth(U'ざ'), 1);
    EXPECT_EQ(charWidth(U'ロ'), 1);
    EXPECT_EQ(charWidth(U'é'), 0.5);
}

TEST(Geometry, TextBadgeIsAPillSizedToTheText)
{
    // The badge is centred on (x, y): x = 100 − 10.5/2 and y = 200 − 14.2/2. Its corner radius is
    // half its height, so its ends are round.
    const Node one = textBadge(100, 200, "1", 10, "#e0703c");
    EXPECT_DOUBLE_EQ(one.width, 10.5);
    EXPECT_DOUBLE_EQ(one.height, 14.2);
    EXPECT_DOUBLE_EQ(one.rx, 7.1);
    EXPECT_DOUBLE_EQ(one.x, 100 - 5.25);
    EXPECT_DOUBLE_EQ(one.y, 200 - 7.1);
    EXPECT_EQ(one.style.fill, "#e0703c");
    EXPECT_NEAR(textBadge(0, 0, "MON", 10, "#000000").width, 26.6, 1e-9);
}

TEST(Geometry, BandsPackInwardFromTheRim)
{
    Layers all = Layers::defaults();
    all.set(LayerKey::Season, true);
    all.set(LayerKey::Week, true);
    // A Band holds outer, inner and middle radii, the middle being the mean: (490 + 464)/2 = 477.
    // With every layer on, the widths are season 26, month 32, date 34 and week 28.
    const BandLayout full = layoutBands(all);
    EXPECT_EQ(full.band(Ring::Season), (Band{490, 464, 477}));
    EXPECT_EQ(full.band(Ring::Month), (Band{464, 432, 448}));
    EXPECT_EQ(full.band(Ring::Date), (Band{432, 398, 415}));
    EXPECT_EQ(full.band(Ring::Week), (Band{398, 370, 384}));
    // The face radius is the inner radius of the innermost band shown.
    EXPECT_EQ(full.faceR, 370);

    const BandLayout defaults = layoutBands(Layers::defaults());
    EXPECT_FALSE(defaults.band(Ring::Season));
    // When the season ring is off, the month ring moves out to the rim.
    EXPECT_EQ(defaults.band(Ring::Month), (Band{490, 458, 474}));
    EXPECT_EQ(defaults.band(Ring::Date), (Band{458, 424, 441}));
    EXPECT_EQ(defaults.faceR, 424);

    // The second argument scales the band widths: the full stack is 490 − 370 = 120 wide, and 490
    // − 0.62·120 = 415.6.
    EXPECT_NEAR(layoutBands(all, 0.62).faceR, 415.6, 1e-9);

    // With no layers there are no bands, so the face reaches the rim.
    const BandLayout none = layoutBands(Layers{});
    EXPECT_EQ(none.faceR, 490);
    for (Ring r : kRings)
        EXPECT_FALSE(none.band(r));
}

TEST(Geometry, ProgressCreepsThroughTodayOnly)
{
    const QDateTime now(QDate(2025, 3, 15), QTime(18, 0));
    const RingProgress today = ringProgress(QDateTime(QDate(2025, 3, 15), QTime(9, 30)), now);
    // When the shown day is today, the fraction of the day comes from now (18:00 gives 0.75), not
    // from the view time of 9:30. March has 31 days and the 15th is day index 14.
    EXPECT_NEAR(today.date, (14 + 0.75) / 31 * 360, 1e-9);
    EXPECT_NEAR(today.date, 171.29, 0.005);
    // The month ring is (month index 2 + fraction of March)/12 of a turn, and the season ring
    // shares that angle.
    EXPECT_NEAR(today.month, (2 + 14.75 / 31) / 12 * 360, 1e-9);
    EXPECT_EQ(today.season, today.month);
    EXPECT_NEAR(today.week, (6 + 0.75) / 7 * 360, 1e-9) << "15 March 2025 is a Saturday";

    const RingProgress other = ringProgress(QDateTime(QDate(2025, 3, 15), QTime(0, 0)), now.addDays(1));
    // For a day other than today the fraction is 0, so 14/31·360 = 162.58.
    EXPECT_NEAR(other.date, 162.58, 0.005) << "another day stands at the start of the shown day";
    EXPECT_NEAR(other.week, 6.0 / 7 * 360, 1e-9);
}

} // namespace
} // namespace hl
