#include "dial/dial_builder.h"
#include "dial/geometry.h"
#include "support/scene_query.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

using test::collect;
using test::Found;
using test::texts;

DialInputs inputsFor(QStringView dialId, const QDateTime& viewDate, Layers layers = Layers::defaults())
{
    DialInputs in;
    in.face = renderStyleOf(dialId);
    in.viewDate = viewDate;
    in.layers = std::move(layers);
    in.translator = Translator(u"en");
    return in;
}

Layers allLayers()
{
    Layers l = Layers::defaults();
    l.set(u"season", true);
    l.set(u"week", true);
    return l;
}

const QDateTime kNoon(QDate(2025, 4, 5), QTime(12, 0));

// The face disc is the first circle filled with the palette's face colour.
double faceRadius(const Scene& s, const ThemePalette& tc)
{
    const auto discs =
        collect(s, [&](const Node& n) { return n.kind == NodeKind::Circle && n.style.fill == tc.face; });
    return discs.empty() ? -1 : discs.front().node->r;
}

std::vector<Found> ringOutlines(const Scene& s)
{
    return collect(s, [](const Node& n) {
        return n.kind == NodeKind::Path && n.d.startsWith("M 500 ") && n.d.contains(" A ");
    });
}

std::vector<Found> pointers(const Scene& s)
{
    return collect(s, [](const Node& n) { return n.kind == NodeKind::Polygon && n.opacity == 0.85; });
}

const PickRecord* pickOf(const Scene& s, const Found& f)
{
    return f.pick >= 0 ? &s.picks[static_cast<size_t>(f.pick)] : nullptr;
}

TEST(DialBuilder, ClassicWithDefaultLayers)
{
    const DialInputs in = inputsFor(u"classic", kNoon);
    const Scene s = buildDial(in, kNoon);
    EXPECT_EQ(faceRadius(s, in.tc), 424);
    EXPECT_EQ(texts(s, "APR").front().node->fontSize, 14) << "month labels";
    EXPECT_EQ(texts(s, "17").front().node->fontSize, 15) << "day numbers";
    ASSERT_EQ(pointers(s).size(), 1u);
    const Node& pointer = *pointers(s).front().node;
    EXPECT_DOUBLE_EQ(pointer.points[0].y(), 500 - 494) << "the pointer sits on the month ring (outer 490)";
    EXPECT_DOUBLE_EQ(pointer.points[2].y(), 500 - 484);
    EXPECT_EQ(texts(s, "III").size(), 1u) << "roman numerals";
    EXPECT_EQ(texts(s, "12:00").size(), 1u) << "the digital time";
    EXPECT_EQ(texts(s, "2025.04.05 · Saturday").size(), 1u);
}

TEST(DialBuilder, HiddenRingStylesDrawNoRingAndNoPointer)
{
    for (const char* id : {"minimal", "rest", "animal-lamb"}) {
        SCOPED_TRACE(id);
        const DialInputs in = inputsFor(QString::fromLatin1(id), kNoon, allLayers());
        const Scene s = buildDial(in, kNoon);
        EXPECT_TRUE(ringOutlines(s).empty());
        EXPECT_TRUE(pointers(s).empty());
        EXPECT_EQ(faceRadius(s, in.tc), 490);
    }
}

TEST(DialBuilder, ApostleDialHasThinRingsEmblemAndName)
{
    const DialInputs in = inputsFor(u"apostle-peter", kNoon, allLayers());
    const Scene s = buildDial(in, kNoon);
    const double r = faceRadius(s, in.tc);
    EXPECT_NEAR(r, 415.6, 1e-9);
    const auto title = texts(s, "Peter");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title.front().anchor().y(), 500 - 0.12 * r, 1e-9)
        << "above the centre when there is no picture";
    // The emblem is a group translated to twelve o'clock on the face.
    const auto emblem = collect(s, [&](const Node& n) {
        return n.kind == NodeKind::Group && n.transform.ty != 0 &&
               std::fabs(n.transform.ty - (500 - 0.74 * r)) < 1e-9;
    });
    ASSERT_EQ(emblem.size(), 1u);
    EXPECT_EQ(emblem.front().node->style.stroke, in.tc.gold);
    EXPECT_EQ(texts(s, "WIN").front().node->fontSize, 10);
    EXPECT_NEAR(texts(s, "APR").front().node->fontSize, 9.84, 1e-9);
    EXPECT_NEAR(texts(s, "SAT").front().node->fontSize, 11.36, 1e-9);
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
        const Scene s = buildDial(in, kNoon);
        const QPointF second = texts(s, "2").front().anchor();
        const double angle = std::atan2(second.x() - 500, 500 - second.y()) * 180 / M_PI;
        EXPECT_NEAR(angle, c.step, 1e-6);
    }
}

TEST(DialBuilder, PreviewKeepsTodaysBadgeAndFollowsTheShownDay)
{
    const QDateTime today(QDate(2025, 4, 5), QTime(9, 0));
    Layers layers = allLayers();
    const DialInputs in = inputsFor(u"classic", QDateTime(QDate(2025, 4, 10), QTime(0, 0)), layers);
    const Scene s = buildDial(in, today);

    // The badge (a pill filled gold) sits under the number of the real today, 5.
    auto badgeAt = [&](const QString& label) {
        const QPointF p = texts(s, label).front().anchor();
        return !collect(s, [&](const Node& n) {
                    return n.kind == NodeKind::Rect && n.style.fill == in.tc.gold &&
                           std::fabs(n.x + n.width / 2 - p.x()) < 1e-6 &&
                           std::fabs(n.y + n.height / 2 - p.y()) < 1e-6;
                }).empty();
    };
    EXPECT_TRUE(badgeAt("5"));
    EXPECT_FALSE(badgeAt("10"));
    EXPECT_TRUE(badgeAt("THU")) << "10 April 2025 is a Thursday";
    EXPECT_FALSE(badgeAt("SAT"));
    EXPECT_EQ(texts(s, "2025.04.10 · Thursday").size(), 1u);

    // Another month: no day has a badge, and the feasts are those of the shown month.
    const Scene may = buildDial(inputsFor(u"classic", QDateTime(QDate(2025, 5, 1), QTime(0, 0))), today);
    const auto badges =
        collect(may, [&](const Node& n) { return n.kind == NodeKind::Rect && n.style.fill == in.tc.gold; });
    EXPECT_EQ(badges.size(), 1u) << "only the month's badge remains";
    const auto feastCircles =
        collect(may, [&](const Node& n) { return n.kind == NodeKind::Circle && n.opacity == 0.8; });
    ASSERT_EQ(feastCircles.size(), 1u) << "Ascension, 29 May 2025";
    EXPECT_EQ(pickOf(may, feastCircles.front())->key, "ascension");
}

TEST(DialBuilder, FeastDaysReportTheirFeastButTodayReportsDate)
{
    const QDateTime easter(QDate(2025, 4, 20), QTime(10, 0));
    const DialInputs in = inputsFor(u"classic", easter);
    const Scene s = buildDial(in, easter);
    const auto day = [&](const char* n) {
        return texts(s, QString::fromLatin1(n)).back();
    }; // the date ring's own
    EXPECT_EQ(*pickOf(s, day("20")), (PickRecord{"date", {}, {}})) << "Easter is today: a badge, and date";
    EXPECT_EQ(*pickOf(s, day("18")), (PickRecord{"fest", {}, "goodfri"}));
    EXPECT_EQ(day("18").node->style.fill, in.tc.red) << "Good Friday in its liturgical colour";
    EXPECT_EQ(day("13").node->style.fill, in.tc.green) << "Palm Sunday";
    EXPECT_EQ(*pickOf(s, day("19")), (PickRecord{"date", {}, {}}));
    const auto circles =
        collect(s, [&](const Node& n) { return n.kind == NodeKind::Circle && n.opacity == 0.8; });
    EXPECT_EQ(circles.size(), 2u) << "Palm Sunday and Good Friday; Easter wears the badge instead";
}

TEST(DialBuilder, PrayerMarksFollowTheRealTime)
{
    // A mark is told by its first disc or ring; the noon mark stands straight above the centre at 0.82 r,
    // the shared mark of six and eighteen straight below.
    const double r = 424;
    auto markRadius = [&](QTime t, double dy) {
        const QDateTime now(QDate(2025, 4, 5), t);
        const Scene s = buildDial(inputsFor(u"classic", now), now);
        const auto found = collect(s, [&](const Node& n) {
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
    const QDateTime day(QDate(2025, 1, 1), QTime(8, 0)); // day 1: index 1
    const Scene scripture = buildDial(inputsFor(u"scripture", day), day);
    EXPECT_EQ(texts(scripture, "Phil 4:6").size(), 1u);

    DialInputs stepped = inputsFor(u"scripture", day);
    stepped.verseOffset = 1;
    EXPECT_EQ(texts(buildDial(stepped, day), "2 Cor 12:9").size(), 1u)
        << "the offset steps to the next verse";

    DialInputs fixed = inputsFor(u"apostle-peter", day);
    fixed.verseOffset = 5;
    const Scene peter = buildDial(fixed, day);
    EXPECT_EQ(texts(peter, "Matthew 16:16").size(), 1u) << "a fixed verse ignores the offset";

    Layers noVerse = Layers::defaults();
    noVerse.set(u"verse", false);
    const Scene silent = buildDial(inputsFor(u"scripture", day, noVerse), day);
    EXPECT_TRUE(texts(silent, "Phil 4:6").empty())
        << "a verse centre with the verse layer off shows no verse";

    const Scene classic = buildDial(inputsFor(u"classic", day), day);
    const auto ref = texts(classic, "Phil 4:6");
    ASSERT_EQ(ref.size(), 1u) << "a digital centre still shows the small verse";
    EXPECT_NEAR(ref.front().node->fontSize, 0.04 * 424, 1e-9);
}

TEST(DialBuilder, PicksCoverRingsFaceAndPrayerMarks)
{
    const DialInputs in = inputsFor(u"classic", kNoon, allLayers());
    const Scene s = buildDial(in, kNoon);
    QStringList types;
    for (const PickRecord& p : s.picks)
        if (!types.contains(p.type)) types << p.type;
    for (const char* t : {"season", "month", "date", "week", "face", "prayer"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(*pickOf(s, texts(s, "SPR").front()), (PickRecord{"season", "spring", {}}));
    // The hands and the cap are drawn last and carry no pick.
    const Node& last = s.root.children.back();
    EXPECT_EQ(last.kind, NodeKind::Circle);
    EXPECT_EQ(last.pick, -1);
}

} // namespace
} // namespace hl
