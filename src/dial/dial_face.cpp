// The face of the dial (disc, rim, illustration, markers, emblem, title, centre, verse), the marks of the
// hours of prayer, and the hands.

#include "dial/dial_parts.h"

#include "calendar/tables.h"
#include "dial/glyphs.h"
#include "dial/illustration.h"
#include "util/number_format.h"

#include <QJsonArray>

#include <array>

namespace hl::dialparts {

namespace {


// One style of hour and minute marks. Lengths are fractions of the face radius, widths are stroke
// widths, and `count` marks spaced `step` degrees apart go once around the face.
struct MarkerSet {
    Markers key;
    int count;
    double step;   ///< degrees between marks
    int longEvery; ///< every n-th mark is long
    double longLen, shortLen;
    double longWidth, shortWidth;
    LineCap cap;
};

// Every row's count times step is 360, for example Roman's 60 × 6. Quarter's short length and
// width are 0, but its `longEvery` of 1 makes every mark long, so they are never used.
constexpr MarkerSet kMarkerSets[] = {
    {Markers::Roman, 60, 6, 5, 0.11, 0.07, 2, 1, LineCap::Butt},
    {Markers::Ticks, 12, 30, 3, 0.1, 0.05, 2.4, 1.4, LineCap::Round},
    {Markers::Quarter, 4, 90, 1, 0.1, 0, 2.6, 0, LineCap::Round},
    {Markers::Sketch, 12, 30, 3, 0.1, 0.055, 3, 1.8, LineCap::Round},
};

// Looks up the row of `kMarkerSets` for the style's marker kind and returns with nothing drawn
// when there is none, as for `Markers::None`. Each mark runs inward from 8 units inside the face
// radius, by its length. Long marks use `inkDim` and short ones `inkFaint`. The Roman style also
// adds three numerals at 0.74 of the radius.
void addMarkers(const Context& c, Node& face, double r)
{
    const FaceStyle& style = c.in.face;
    const MarkerSet* set = nullptr;
    for (const MarkerSet& m : kMarkerSets)
        if (style.markers == m.key) set = &m;
    if (!set) return;
    const bool sketched = style.markers == Markers::Sketch;
    for (int k = 0; k < set->count; ++k) {
        // Example: for Roman, k = 5 gives 5 % 5 == 0, so every fifth of the 60 marks is long. That
        // makes the 12 hour marks long.
        const bool isLong = k % set->longEvery == 0;
        const double length = (isLong ? set->longLen : set->shortLen) * r;
        const QPointF outer = polarPoint(r - 8, k * set->step);
        const QPointF inner = polarPoint(r - 8 - length, k * set->step);
        const QString& color = isLong ? c.tc.inkDim : c.tc.inkFaint;
        const double width = isLong ? set->longWidth : set->shortWidth;
        // The seed k + 0.5 depends only on the mark's position, so a sketched mark wobbles the
        // same way on every redraw.
        Node mark =
            sketched
                ? Node::path(wobblyLinePath(outer.x(), outer.y(), inner.x(), inner.y(), k + 0.5, 2)).noFill()
                : Node::line(outer.x(), outer.y(), inner.x(), inner.y());
        face.add(std::move(mark).stroke(color, width).caps(set->cap));
    }
    if (style.markers == Markers::Roman) {
        // Twelve o'clock carries the emblem instead of a numeral.
        const std::array<std::pair<const char*, double>, 3> numerals{{{"III", 90}, {"VI", 180}, {"IX", 270}}};
        for (const auto& [text, angle] : numerals) {
            const QPointF p = polarPoint(0.74 * r, angle);
            face.add(label(p.x(), p.y(), QString::fromLatin1(text), 0.13 * r, c.tc.inkDim, 500));
        }
    }
}

// Qt numbers Monday 1 to Sunday 7, so `% 7` turns Sunday into index 0 of the translated list. A
// message that is not an array gives an empty name.
QString weekdayName(const Translator& t, const QDate& date)
{
    const QJsonValue names = t.object(u"weekday.full");
    const int index = date.dayOfWeek() % 7;
    return names.isArray() ? names.toArray().at(index).toString() : QString();
}

// `splitVerseLines` gives the lines, and each one sits `lineStep` below the last. The reference
// goes one more `lineStep` plus `refGap` below the first line. Example: a two-line verse puts the
// reference at firstY + 2 × lineStep + refGap.
void addVerseLines(Node& face, const Verse& verse, double firstY, double lineStep, double textSize,
                   const QString& textColor, int weight, double refGap, double refSize,
                   const QString& refColor)
{
    const QStringList lines = splitVerseLines(verse.text);
    for (qsizetype i = 0; i < lines.size(); ++i)
        face.add(label(kCenter, firstY + i * lineStep, lines[i], textSize, textColor, weight)
                     .withRole(DialRole::Verse));
    face.add(label(kCenter, firstY + lines.size() * lineStep + refGap, verse.ref, refSize, refColor, 400, 1)
                 .withRole(DialRole::Verse));
}

// The digital time comes from `now` but the date line from `viewDate`, so a browsed day shows
// beside the current clock. Turning off the verse layer hides only the verse, not the digital
// lines. A `Center::Verse` face draws the verse larger, in full ink, from 0.42 r below centre.
// Other faces use smaller dim text from 0.46 r.
void addCentre(const Context& c, Node& face, double r)
{
    const FaceStyle& style = c.in.face;
    const QDate shown = c.in.viewDate.date();
    const bool verseOn = c.in.layers.isOn(LayerKey::Verse);
    if (style.center == Center::DigitalCross) {
        const QTime t = c.now.time();
        face.add(label(kCenter, kCenter - 0.3 * r, t.toString(QStringLiteral("HH:mm")), 0.15 * r, c.tc.gold,
                       600, 1)
                     .withRole(DialRole::DigitalTime));
        const QString dateLine = shown.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" · ") +
                                 weekdayName(c.in.translator, shown);
        face.add(label(kCenter, kCenter - 0.14 * r, dateLine, 0.075 * r, c.tc.inkFaint, 400, 2));
    }
    if (!verseOn) return;
    const Verse verse = fixedOrDailyVerse(c.in.translator, style.fixedVerseKey, shown, c.in.verseOffset);
    if (style.center == Center::Verse)
        addVerseLines(face, verse, kCenter + 0.42 * r, 0.078 * r, 0.06 * r, c.tc.ink, 500, 0.01 * r,
                      0.046 * r, c.tc.gold);
    else
        addVerseLines(face, verse, kCenter + 0.46 * r, 0.066 * r, 0.05 * r, c.tc.inkDim, 400, 0.008 * r,
                      0.04 * r, c.tc.gold);
}

} // namespace

// Builds the face as one group tagged with a single Face pick. Children are added back to front:
// disc, rim, illustration, markers, emblem, title, then centre text, so each later part is drawn
// over the earlier ones. A sketch face swaps the plain rim at r − 4 for a wobbly one of the same
// radius.
void addFace(const Context& c, Node& root)
{
    const double r = c.layout.faceR;
    const FaceStyle& style = c.in.face;
    Node face = Node::group().tagged(c.dial.addPick({PickKind::Face, {}, {}}));
    face.add(Node::circle(kCenter, kCenter, r).fill(c.tc.face).stroke(kNoPaint).withRole(DialRole::FaceDisc));
    if (style.sketch)
        face.add(Node::path(wobblyCirclePath(r - 4, 11, 5))
                     .noFill()
                     .stroke(c.tc.line, 2.2)
                     .joins(LineJoin::Round));
    else
        face.add(Node::circle(kCenter, kCenter, r - 4).noFill().stroke(c.tc.line, 1));
    if (!style.art.isEmpty()) {
        const ArtTransform& x = c.in.artXform;
        // The illustration is centred 0.24 r above the middle, moved by the user's offsets in
        // units of r, and sized 0.4 r times the user's scale. It gets its role only when
        // `addIllustration` returns a node.
        if (Node* art = addIllustration(face, style.art, kCenter + x.offX * r, kCenter - 0.24 * r + x.offY * r,
                                        0.4 * r * x.scale, c.tc))
            art->role = static_cast<int>(DialRole::Illustration);
    }
    addMarkers(c, face, r);
    // A face with no emblem of its own shows the cross at twelve o'clock.
    if (Node* emblem = addGlyph(face, style.emblem.isEmpty() ? u"cross" : QStringView(style.emblem), kCenter,
                                kCenter - 0.74 * r, 0.14 * r, c.tc.gold))
        emblem->role = static_cast<int>(DialRole::Emblem);
    if (!style.titleKey.isEmpty()) {
        // Without art the title sits just above centre. With art it moves to 0.2 r below centre,
        // clear of the illustration drawn above the middle.
        const double y = style.art.isEmpty() ? kCenter - 0.12 * r : kCenter + 0.2 * r;
        face.add(label(kCenter, y, c.in.translator.t(style.titleKey), 0.11 * r, c.tc.gold, 700, 1)
                     .withRole(DialRole::Title));
    }
    addCentre(c, face, r);
    root.add(std::move(face));
}

// Draws one mark for each twelve-hour position of the prayer hours, on a circle at 0.82 of the
// face radius. All marks share one Prayer pick. States come from the current minute of `now`,
// whatever date is being viewed. Example: hours 6 and 18 both land at position 6, which is 180
// degrees. If 6 is Past and 18 is Soon, the single mark is drawn as Soon.
void addPrayerMarks(const Context& c, Node& root)
{
    const double r = c.layout.faceR;
    const double q = 0.82 * r;
    const QTime t = c.now.time();
    const int minuteOfDay = t.hour() * 60 + t.minute();
    // Hours that share a position on the twelve-hour face (6 and 18) make one mark showing the more urgent.
    auto urgency = [](PrayerState s) {
        switch (s) {
        case PrayerState::Now:
            return 3;
        case PrayerState::Soon:
            return 2;
        case PrayerState::Later:
            return 1;
        case PrayerState::Past:
            return 0;
        }
        return 0;
    };
    std::vector<std::pair<int, PrayerState>> marks; // position (hour mod 12), state; in first-seen order
    for (const PrayerHour& h : prayerHours()) {
        const PrayerState state = prayerState(h.hour, minuteOfDay);
        auto it =
            std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == h.hour % 12; });
        // The first hour seen at a position creates its entry. A later one replaces the state only
        // when it is strictly more urgent, so on a tie the first-seen state is kept.
        if (it == marks.end())
            marks.emplace_back(h.hour % 12, state);
        else if (urgency(state) > urgency(it->second))
            it->second = state;
    }
    const int pick = c.dial.addPick({PickKind::Prayer, {}, {}});
    for (const auto& [position, state] : marks) {
        const QPointF p = polarPoint(q, position / 12.0 * 360);
        Node mark = Node::group().tagged(pick).withRole(DialRole::PrayerMark);
        switch (state) {
        case PrayerState::Now:
            mark.add(Node::circle(p.x(), p.y(), 0.05 * r).fill(c.tc.gold).stroke(kNoPaint).withOpacity(0.16));
            addGlyph(mark, u"flame", p.x(), p.y() - 0.005 * r, 0.06 * r, c.tc.gold);
            break;
        case PrayerState::Soon:
            mark.add(Node::circle(p.x(), p.y(), 0.042 * r).fill(c.tc.gold).stroke(kNoPaint).withOpacity(0.18));
            mark.add(Node::circle(p.x(), p.y(), 0.017 * r).fill(c.tc.gold).stroke(kNoPaint));
            break;
        case PrayerState::Past:
            mark.add(
                Node::circle(p.x(), p.y(), 0.013 * r).fill(c.tc.goldDim).stroke(kNoPaint).withOpacity(0.42));
            break;
        case PrayerState::Later:
            mark.add(
                Node::circle(p.x(), p.y(), 0.015 * r).noFill().stroke(c.tc.goldDim, 1.4).withOpacity(0.7));
            break;
        }
        root.add(std::move(mark));
    }
}

// Each hand carries the smaller units as fractions, so it sweeps smoothly instead of jumping.
// Example: at 3:30:00 the hour value is 3.5, giving 105 degrees, and the minute hand is at 180.
// Each hand is drawn straight up from the centre, with its tail below, then rotated about the
// centre by its angle rounded to two decimals. The two hub discs come last, so they cover the
// hands' roots.
void addHands(const Context& c, Node& root)
{
    const double r = c.layout.faceR;
    const QTime t = c.now.time();
    const double s = t.second() + t.msec() / 1000.0;
    const double m = t.minute() + s / 60;
    const double h = (t.hour() % 12) + m / 60;
    const bool needle = c.in.face.hands == Hands::Needle;
    const bool sketched = c.in.face.hands == Hands::Sketch;

    // `length`, `tail` and `tailNeedle` are fractions of the face radius. `baton`, `needle` and
    // `sketch` are the stroke widths for each hand shape. `seed` fixes the sketch wobble for each
    // hand.
    struct Hand {
        double angle, length, tail, tailNeedle, baton, needle, sketch, seed;
        const QString* color;
        bool show;
    };
    const Hand set[] = {
        {30 * h, 0.52, 0.14, 0.06, 7, 4, 6, 7.2, &c.tc.ink, true},
        {6 * m, 0.78, 0.18, 0.08, 4.5, 2.5, 4, 9.4, &c.tc.ink, true},
        {6 * s, 0.86, 0.24, 0.24, 1.6, 1.6, 2, 13.6, &c.tc.red, c.in.face.secondHand},
    };
    for (const Hand& hand : set) {
        if (!hand.show) continue;
        const double tail = (needle ? hand.tailNeedle : hand.tail) * r;
        // Needle hands take their own width and tail. Sketched hands change only the width and
        // keep the baton tail.
        const double width = needle ? hand.needle : sketched ? hand.sketch : hand.baton;
        Node stroke = sketched ? Node::path(wobblyLinePath(kCenter, kCenter + tail, kCenter,
                                                           kCenter - hand.length * r, hand.seed, 2))
                                     .noFill()
                               : Node::line(kCenter, kCenter + tail, kCenter, kCenter - hand.length * r);
        root.add(std::move(stroke)
                     .stroke(*hand.color, width)
                     .caps(LineCap::Round)
                     .rotated(fixedNumber(hand.angle, 2).toDouble(), kCenter, kCenter)
                     .withRole(DialRole::Hand));
    }
    root.add(Node::circle(kCenter, kCenter, 0.045 * r).fill(c.tc.gold).stroke(kNoPaint).withRole(DialRole::Hub));
    root.add(Node::circle(kCenter, kCenter, 0.018 * r).fill(c.tc.bg).stroke(kNoPaint).withRole(DialRole::Hub));
}

} // namespace hl::dialparts
