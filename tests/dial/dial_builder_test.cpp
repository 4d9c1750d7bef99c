/*
 * Builds dial scenes with buildDial and checks their nodes, picks and geometry through the
 * scene-query helpers. The scene is a 1000 by 1000 space centred on (500, 500) with y growing
 * downward, so 500 - y is height above the centre. Angles are measured clockwise from twelve
 * o'clock with atan2(dx, -dy). buildDial takes the inputs, including the shown day, and a separate
 * real now. The tests check that labels follow the shown day while badges and prayer marks follow
 * the real time. The last test checks that moveHands alone turns one second's dial into a later
 * second's of the same minute.
 */
#include "dial/dial_builder.h"
#include "dial/dial_catalogue.h"
#include "dial/geometry.h"
#include "scene/scene_render.h"
#include "support/scene_query.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

using test::collect;
using test::Found;
using test::texts;
using test::withRole;

// English translator, so label lookups such as "APR" and "Saturday" match.
DialInputs inputsFor(QStringView dialId, const QDateTime& viewDate, Layers layers = Layers::defaults())
{
    DialInputs in;
    in.face = renderStyleOf(dialId);
    in.viewDate = viewDate;
    in.layers = std::move(layers);
    in.translator = Translator(u"en");
    return in;
}

// Defaults plus the season and week rings, so every ring is drawn.
Layers allLayers()
{
    Layers l = Layers::defaults();
    l.set(LayerKey::Season, true);
    l.set(LayerKey::Week, true);
    return l;
}

// 5 April 2025 is a Saturday.
const QDateTime kNoon(QDate(2025, 4, 5), QTime(12, 0));

double faceRadius(const DialScene& s)
{
    const auto discs = withRole(s.scene, DialRole::FaceDisc);
    // -1 unless there is exactly one face disc, so a missing or doubled face fails the comparison.
    return discs.size() == 1 ? discs.front().node->r : -1;
}

std::vector<Found> ringOutlines(const DialScene& s)
{
    return withRole(s.scene, DialRole::RingOutline);
}

std::vector<Found> pointers(const DialScene& s)
{
    return withRole(s.scene, DialRole::ProgressPointer);
}

std::optional<PickRecord> pickOf(const DialScene& s, const Found& f)
{
    return s.pickOf(f.tag);
}

TEST(DialBuilder, ClassicWithDefaultLayers)
{
    const DialInputs in = inputsFor(u"classic", kNoon);
    const DialScene s = buildDial(in, kNoon);
    EXPECT_EQ(faceRadius(s), 424);
    EXPECT_EQ(texts(s.scene, "APR").front().node->fontSize, 14) << "month labels";
    EXPECT_EQ(texts(s.scene, "17").front().node->fontSize, 15) << "day numbers";
    ASSERT_EQ(pointers(s).size(), 1u);
    const Node& pointer = *pointers(s).front().node;
    // Points 0 and 2 are the pointer's outer and inner ends, 494 and 484 from the centre, so it
    // straddles the month ring's outer edge at 490.
    EXPECT_DOUBLE_EQ(pointer.points[0].y(), 500 - 494) << "the pointer sits on the month ring (outer 490)";
    EXPECT_DOUBLE_EQ(pointer.points[2].y(), 500 - 484);
    EXPECT_EQ(texts(s.scene, "III").size(), 1u) << "roman numerals";
    EXPECT_EQ(texts(s.scene, "12:00").size(), 1u) << "the digital time";
    EXPECT_EQ(texts(s.scene, "2025.04.05 · Saturday").size(), 1u);
}

TEST(DialBuilder, HiddenRingStylesDrawNoRingAndNoPointer)
{
    for (const char* id : {"minimal", "rest", "animal-lamb"}) {
        SCOPED_TRACE(id);
        const DialInputs in = inputsFor(QString::fromLatin1(id), kNoon, allLayers());
        const DialScene s = buildDial(in, kNoon);
        EXPECT_TRUE(ringOutlines(s).empty());
        EXPECT_TRUE(pointers(s).empty());
        // With no rings the face fills the whole 490 radius.
        EXPECT_EQ(faceRadius(s), 490);
    }
}

TEST(DialBuilder, ApostleDialHasThinRingsEmblemAndName)
{
    const DialInputs in = inputsFor(u"apostle-peter", kNoon, allLayers());
    const DialScene s = buildDial(in, kNoon);
    const double r = faceRadius(s);
    EXPECT_NEAR(r, 415.6, 1e-9);
    const auto title = texts(s.scene, "Peter");
    ASSERT_EQ(title.size(), 1u);
    // Anchored 0.12 r above the centre; with r = 415.6 that is about 49.9 units up.
    EXPECT_NEAR(title.front().anchor().y(), 500 - 0.12 * r, 1e-9)
        << "above the centre when there is no picture";
    // The emblem is a group translated to twelve o'clock on the face.
    const auto emblem = withRole(s.scene, DialRole::Emblem);
    ASSERT_EQ(emblem.size(), 1u);
    EXPECT_EQ(emblem.front().node->style.stroke, in.tc.gold);
    EXPECT_EQ(texts(s.scene, "WIN").front().node->fontSize, 10);
    // Ring text on this dial is scaled down from the classic sizes, so the values are not round.
    EXPECT_NEAR(texts(s.scene, "APR").front().node->fontSize, 9.84, 1e-9);
    EXPECT_NEAR(texts(s.scene, "SAT").front().node->fontSize, 11.36, 1e-9);
}

TEST(DialBuilder, DayLabelsSpreadOverTheShownMonth)
{
    struct Case {
        QDate date;
        double step;
    };
    const Case cases[] = {
        {QDate(2025, 4, 10), 12.0}, {QDate(2025, 2, 10), 360.0 / 28}, {QDate(2024, 2, 10), 360.0 / 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        const DialInputs in = inputsFor(u"classic", QDateTime(c.date, QTime(0, 0)));
        const DialScene s = buildDial(in, kNoon);
        // front() takes the first "2" in the scene; the check relies on it being the date ring's.
        const QPointF second = texts(s.scene, "2").front().anchor();
        const double angle = std::atan2(second.x() - 500, 500 - second.y()) * 180 / M_PI;
        EXPECT_NEAR(angle, c.step, 1e-6);
    }
}

TEST(DialBuilder, PreviewKeepsTodaysBadgeAndFollowsTheShownDay)
{
    const QDateTime today(QDate(2025, 4, 5), QTime(9, 0));
    Layers layers = allLayers();
    const DialInputs in = inputsFor(u"classic", QDateTime(QDate(2025, 4, 10), QTime(0, 0)), layers);
    // The shown day is 10 April while the real today is 5 April.
    const DialScene s = buildDial(in, today);

    // The badge (a pill filled gold) sits under the number of the real today, 5.
    auto badgeAt = [&](const QString& label) {
        const QPointF p = texts(s.scene, label).front().anchor();
        return !collect(s.scene, [&](const Node& n) {
                    // A badge counts as under the label when its rectangle's centre coincides with
                    // the label's anchor.
                    return n.role == static_cast<int>(DialRole::Badge) &&
                           std::fabs(n.x + n.width / 2 - p.x()) < 1e-6 &&
                           std::fabs(n.y + n.height / 2 - p.y()) < 1e-6;
                }).empty();
    };
    EXPECT_TRUE(badgeAt("5"));
    EXPECT_FALSE(badgeAt("10"));
    EXPECT_TRUE(badgeAt("THU")) << "10 April 2025 is a Thursday";
    EXPECT_FALSE(badgeAt("SAT"));
    EXPECT_EQ(texts(s.scene, "2025.04.10 · Thursday").size(), 1u);

    // Another month: no day has a badge, and the feasts are those of the shown month.
    const DialScene may = buildDial(inputsFor(u"classic", QDateTime(QDate(2025, 5, 1), QTime(0, 0))), today);
    const auto badges = withRole(may.scene, DialRole::Badge);
    // The single badge left belongs to the month, not to any day.
    EXPECT_EQ(badges.size(), 1u) << "only the month's badge remains";
    const auto feastCircles = withRole(may.scene, DialRole::FeastMark);
    ASSERT_EQ(feastCircles.size(), 1u) << "Ascension, 29 May 2025";
    EXPECT_EQ(pickOf(may, feastCircles.front())->key, "ascension");
}

TEST(DialBuilder, FeastDaysReportTheirFeastButTodayReportsDate)
{
    const QDateTime easter(QDate(2025, 4, 20), QTime(10, 0));
    const DialInputs in = inputsFor(u"classic", easter);
    const DialScene s = buildDial(in, easter);
    const auto day = [&](const char* n) {
        // back() picks the last label with that text, which is the date ring's; other rings may
        // repeat the number.
        return texts(s.scene, QString::fromLatin1(n)).back();
    }; // the date ring's own
    // On a feast that is also today the badge wins: the pick reports the date with no feast key.
    EXPECT_EQ(*pickOf(s, day("20")), (PickRecord{PickKind::Date, {}, {}}))
        << "Easter is today: a badge, and date";
    EXPECT_EQ(*pickOf(s, day("18")), (PickRecord{PickKind::Fest, {}, "goodfri"}));
    EXPECT_EQ(day("18").node->style.fill, in.tc.red) << "Good Friday in its liturgical colour";
    EXPECT_EQ(day("13").node->style.fill, in.tc.green) << "Palm Sunday";
    EXPECT_EQ(*pickOf(s, day("19")), (PickRecord{PickKind::Date, {}, {}}));
    const auto circles = withRole(s.scene, DialRole::FeastMark);
    EXPECT_EQ(circles.size(), 2u) << "Palm Sunday and Good Friday; Easter wears the badge instead";
}

TEST(DialBuilder, PrayerMarksFollowTheRealTime)
{
    // A mark is told by its first disc or ring; the noon mark stands straight above the centre at 0.82 r,
    // the shared mark of six and eighteen straight below.
    const double r = 424;
    // Finds the first circle centred at (500, 500 + dy) and returns its radius, or -1 if none;
    // with dy = -0.82 r it is the noon mark.
    auto markRadius = [&](QTime t, double dy) {
        const QDateTime now(QDate(2025, 4, 5), t);
        const DialScene s = buildDial(inputsFor(u"classic", now), now);
        const auto found = collect(s.scene, [&](const Node& n) {
            return n.kind == NodeKind::Circle && std::fabs(n.x - 500) < 1e-6 &&
                   std::fabs(n.y - (500 + dy)) < 1e-6;
        });
        return found.empty() ? -1.0 : found.front().node->r;
    };
    struct Case {
        QTime time;
        double radius;
        const char* state;
    };
    // The mark's size gives the state: 10 minutes before Sext is now (0.05 r), 30 minutes before
    // is soon, 20 minutes after is past, and 61 minutes before is later.
    const Case cases[] = {{QTime(11, 50), 0.05 * r, "now"},
                          {QTime(11, 30), 0.042 * r, "soon"},
                          {QTime(12, 20), 0.013 * r, "past"},
                          {QTime(10, 59), 0.015 * r, "later"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_NEAR(markRadius(c.time, -0.82 * r), c.radius, 1e-9);
    }
    // At 10:00 the shared mark shows 18:00 still to come; at 19:00 both are past.
    EXPECT_NEAR(markRadius(QTime(10, 0), 0.82 * r), 0.015 * r, 1e-9);
    EXPECT_NEAR(markRadius(QTime(19, 0), 0.82 * r), 0.013 * r, 1e-9);
}

TEST(DialBuilder, VerseSelection)
{
    // Index 1 on 1 January; verseOffset adds to it, so offset 1 shows the next verse.
    const QDateTime day(QDate(2025, 1, 1), QTime(8, 0)); // day 1: index 1
    const DialScene scripture = buildDial(inputsFor(u"scripture", day), day);
    EXPECT_EQ(texts(scripture.scene, "Phil 4:6").size(), 1u);

    DialInputs stepped = inputsFor(u"scripture", day);
    stepped.verseOffset = 1;
    EXPECT_EQ(texts(buildDial(stepped, day).scene, "2 Cor 12:9").size(), 1u)
        << "the offset steps to the next verse";

    DialInputs fixed = inputsFor(u"apostle-peter", day);
    fixed.verseOffset = 5;
    const DialScene peter = buildDial(fixed, day);
    // The apostle face carries its own verse, so offset 5 changes nothing.
    EXPECT_EQ(texts(peter.scene, "Matthew 16:16").size(), 1u) << "a fixed verse ignores the offset";

    Layers noVerse = Layers::defaults();
    noVerse.set(LayerKey::Verse, false);
    const DialScene silent = buildDial(inputsFor(u"scripture", day, noVerse), day);
    EXPECT_TRUE(texts(silent.scene, "Phil 4:6").empty())
        << "a verse centre with the verse layer off shows no verse";

    const DialScene classic = buildDial(inputsFor(u"classic", day), day);
    const auto ref = texts(classic.scene, "Phil 4:6");
    ASSERT_EQ(ref.size(), 1u) << "a digital centre still shows the small verse";
    // 0.04 of the classic face radius, 424, is 16.96.
    EXPECT_NEAR(ref.front().node->fontSize, 0.04 * 424, 1e-9);
}

TEST(DialBuilder, PicksCoverRingsFaceAndPrayerMarks)
{
    const DialInputs in = inputsFor(u"classic", kNoon, allLayers());
    const DialScene s = buildDial(in, kNoon);
    QList<PickKind> kinds;
    for (const PickRecord& p : s.picks)
        if (!kinds.contains(p.kind)) kinds << p.kind;
    for (PickKind k : {PickKind::Season, PickKind::Month, PickKind::Date, PickKind::Week, PickKind::Face,
                       PickKind::Prayer})
        EXPECT_TRUE(kinds.contains(k)) << enumName(k).toStdString();
    // An April day on the nature ring picks spring.
    EXPECT_EQ(*pickOf(s, texts(s.scene, "SPR").front()), (PickRecord{PickKind::Season, "spring", {}}));
    // The hands and the hub are drawn last and carry no pick.
    const Node& last = s.scene.root.children.back();
    EXPECT_EQ(last.role, static_cast<int>(DialRole::Hub));
    // Tag -1 marks a node with no pick record, so hits on the hands or hub fall through to what
    // lies beneath.
    EXPECT_EQ(last.tag, -1);
    for (const Found& hand : withRole(s.scene, DialRole::Hand))
        EXPECT_EQ(hand.tag, -1);
}

// The angle at which the month ring draws the start of `day`: its month owns the 30 degrees around the
// month's label, shared evenly by its days.
double drawnAngle(QDate day)
{
    // For 18 February 2026: 30 - 15 + 17 * 30 / 28 ≈ 33.21 degrees.
    return (day.month() - 1) * 30.0 - 15 + (day.day() - 1) * 30.0 / day.daysInMonth();
}

double angleOf(QPointF p)
{
    const double a = std::atan2(p.x() - 500, 500 - p.y()) * 180 / M_PI;
    // atan2 gives -180 to 180; adding 360 to negatives keeps angles in 0 to 360 so arcs across
    // twelve o'clock compare cleanly.
    return a < 0 ? a + 360 : a;
}

TEST(DialBuilder, ChurchSeasonRingShowsTheSeasonsByTheirDays)
{
    const QDateTime lent(QDate(2026, 2, 20), QTime(12, 0));
    DialInputs in = inputsFor(u"classic", lent, allLayers());
    in.calendar.seasonRing = SeasonRing::Church;
    const DialScene s = buildDial(in, lent);
    for (const char* label : {"ADV", "CHR", "EPI", "LEN", "EAS", "PEN"})
        ASSERT_EQ(texts(s.scene, label).size(), 1u)
            << label << ": Christmas at both ends of the year is one arc";
    EXPECT_TRUE(texts(s.scene, "WIN").empty());

    const Found len = texts(s.scene, "LEN").front();
    EXPECT_EQ(len.node->style.fill, in.tc.gold) << "the present season is emphasised";
    EXPECT_EQ(len.node->fontWeight, 700);
    EXPECT_EQ(texts(s.scene, "EPI").front().node->style.fill, in.tc.inkDim);
    EXPECT_EQ(*pickOf(s, len), (PickRecord{PickKind::Season, "lent", {}}));
    // Lent 2026 runs from Ash Wednesday, 18 February, to Holy Saturday, 4 April: its label stands in the
    // middle of those days as the month ring draws them.
    EXPECT_NEAR(angleOf(len.anchor()), (drawnAngle(QDate(2026, 2, 18)) + drawnAngle(QDate(2026, 4, 5))) / 2,
                1e-6);
    const double christmas = angleOf(texts(s.scene, "CHR").front().anchor());
    // Christmastide wraps past twelve o'clock: 25 December at about 338.23 and 6 January at about
    // -10.16, plus 360, average to about 344.03.
    EXPECT_NEAR(christmas, (drawnAngle(QDate(2026, 12, 25)) + drawnAngle(QDate(2026, 1, 6)) + 360) / 2, 1e-6);

    // The pointer stands on the shown day as the ring draws it, not half a month on.
    ASSERT_EQ(pointers(s).size(), 1u);
    // The middle of 20 February on the church ring: 15 + 19.5 * 30 / 28 ≈ 35.89 degrees.
    EXPECT_NEAR(pointers(s).front().node->transform.angle, drawnAngle(QDate(2026, 2, 20)) + 0.5 * 30 / 28,
                0.006);
    in.calendar.seasonRing = SeasonRing::Nature;
    // The nature ring starts each month at its multiple of 30, so the same day stands at 30 + 19.5
    // * 30 / 28 ≈ 50.89 degrees.
    EXPECT_NEAR(pointers(buildDial(in, lent)).front().node->transform.angle, 30 + 19.5 * 30 / 28, 0.006);
}

TEST(DialBuilder, OldCalendarRingOpensTheYearInTheNativityFast)
{
    const QDateTime day(QDate(2026, 1, 10), QTime(9, 0));
    DialInputs in = inputsFor(u"classic", day, allLayers());
    // Old calendar with the church ring: the season before Christmas is labelled NAT but its pick
    // key stays advent.
    in.calendar = {.tradition = Tradition::OrthodoxOld, .seasonRing = SeasonRing::Church};
    const DialScene s = buildDial(in, day);
    EXPECT_TRUE(texts(s.scene, "ADV").empty());
    ASSERT_EQ(texts(s.scene, "NAT").size(), 1u);
    EXPECT_EQ(texts(s.scene, "CHR").front().node->style.fill, in.tc.gold) << "Christmas from 7 January";
    EXPECT_EQ(*pickOf(s, texts(s.scene, "NAT").front()), (PickRecord{PickKind::Season, "advent", {}}));
    // Christmas on the 7th marks the date ring; the 25th of December does not.
    const DialScene january = buildDial(in, QDateTime(QDate(2026, 1, 20), QTime(9, 0)));
    // Christmas on 7 January and Theophany on 19 January mark the date ring in the old calendar.
    EXPECT_EQ(*pickOf(january, texts(january.scene, "7").back()),
              (PickRecord{PickKind::Fest, {}, "christmas"}));
    EXPECT_EQ(*pickOf(january, texts(january.scene, "19").back()),
              (PickRecord{PickKind::Fest, {}, "theophany"}));
}

TEST(DialBuilder, SouthernSeasonsTurnHalfAYear)
{
    const QDateTime july(QDate(2025, 7, 10), QTime(9, 0));
    DialInputs in = inputsFor(u"classic", july, allLayers());
    in.calendar.hemisphere = Hemisphere::South;
    const DialScene s = buildDial(in, july);
    const Found win = texts(s.scene, "WIN").front();
    // July is the seventh month, 6 * 30 = 180 degrees; southern winter is centred there and, being
    // current, is gold.
    EXPECT_NEAR(angleOf(win.anchor()), 180, 1e-6) << "winter around July, at six o'clock";
    EXPECT_EQ(win.node->style.fill, in.tc.gold);
    EXPECT_NEAR(angleOf(texts(s.scene, "SUM").front().anchor()), 0, 1e-6);
    EXPECT_EQ(*pickOf(s, texts(s.scene, "SUM").front()), (PickRecord{PickKind::Season, "summer", {}}));
}

TEST(DialBuilder, MoreFeastsMarkTheDateRing)
{
    const QDateTime april(QDate(2026, 4, 10), QTime(9, 0));
    DialInputs in = inputsFor(u"classic", april);
    const auto maundy = [&] {
        const DialScene s = buildDial(in, april);
        return *pickOf(s, texts(s.scene, "2").back());
    };
    // 2 April 2026 is Maundy Thursday, marked only once moreFeasts is set.
    EXPECT_EQ(maundy(), (PickRecord{PickKind::Date, {}, {}}));
    in.calendar.moreFeasts = true;
    EXPECT_EQ(maundy(), (PickRecord{PickKind::Fest, {}, "maundy"}));
}

// A live dial moves only its hands within a minute, so everything else must follow the clock no finer than
// the minute: on every dial, with every layer and a verse, the hands moved to a later second of the minute
// give the very dial built for that second.
TEST(DialBuilder, WithinAMinuteOnlyTheHandsMove)
{
    // Both times fall within the last minute of 24 December.
    const QDateTime early(QDate(2025, 12, 24), QTime(23, 59, 1));
    const QDateTime late(QDate(2025, 12, 24), QTime(23, 59, 58, 900));
    for (const DialPack& pack : dialPacks())
        for (const DialEntry& entry : pack.dials) {
            SCOPED_TRACE(entry.id.toStdString());
            const DialInputs in = inputsFor(entry.id, early, allLayers());
            DialScene moved = buildDial(in, early);
            // Only the hands move; every other node, and every pick, must already equal a fresh
            // build for the later second.
            moveHands(moved, in, late);
            EXPECT_EQ(toSvg(moved.scene), toSvg(buildDial(in, late).scene));
            EXPECT_EQ(moved.picks, buildDial(in, late).picks);
        }
}

} // namespace
} // namespace hl
