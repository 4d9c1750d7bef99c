/*
 * Checks that GestureRecognizer turns timed pointer downs, moves, ups and cancels, plus external
 * zoom events, into the callbacks of pan, pinch, single-tap and double-tap specs. Recorder builds
 * the four specs through named, so every callback lands in one shared log as a line of label and
 * event. run replays a list of Steps into the recogniser and rebuilds the list for EnableAll. Each
 * table case starts from a fresh recorder and recogniser, compares the log with lines joined from
 * the fixed open and close pairs, and checks the recogniser is back at rest. Further tests cover
 * pointer capture, swapping the gesture list mid-gesture, and the GestureSpec setters and
 * combinators.
 */
#include "ui/gesture.h"
#include "support/gesture_log.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl {
namespace {

using Log = std::vector<std::string>;

/// A pan, a pinch, a single tap and a double tap that write every callback they get into one log.
struct Recorder : test::GestureLog {
    // Binds to the base's lines, so the tests read and clear the log by this name; a copied
    // Recorder would still refer to the original's lines.
    Log& log = lines;

    // Builds a new list on each call, with one enabled flag for all four specs; a case can start
    // with everything off and switch it on later with EnableAll.
    GestureList gestures(bool enabled = true)
    {
        // The combinator flattens in this order, so list[0] is the pan that the swap test reaches
        // by index; the labels begin every log line.
        return Simultaneous(named(Pan(), "pan", enabled), named(Pinch(), "pinch", enabled),
                            named(Tap(), "tap1", enabled), named(Tap().numberOfTaps(2), "tap2", enabled));
    }
};

/// One input to the recogniser. Times are ms on the host's monotonic clock.
struct Step {
    // Selects the recogniser call in run. Down, Move and Up use id, x, y and t; Cancel uses only
    // id and t; ZoomBegin takes its focal point from x and y; ZoomTo takes its scale from x;
    // EnableAll and ZoomEnd use no field.
    enum Op { Down, Move, Up, Cancel, EnableAll, ZoomBegin, ZoomTo, ZoomEnd } op;
    GestureRecognizer::PointerId id = 0;
    double x = 0;
    double y = 0;
    qint64 t = 0;
};

// These helpers only fill a Step; cancel carries no position because the recogniser's cancel takes
// none.
Step down(int id, double x, double y, qint64 t)
{
    return {.op = Step::Down, .id = id, .x = x, .y = y, .t = t};
}
Step move(int id, double x, double y, qint64 t)
{
    return {.op = Step::Move, .id = id, .x = x, .y = y, .t = t};
}
Step up(int id, double x, double y, qint64 t)
{
    return {.op = Step::Up, .id = id, .x = x, .y = y, .t = t};
}
Step cancel(int id, qint64 t)
{
    return {.op = Step::Cancel, .id = id, .t = t};
}
/// A quick tap of pointer 0 at the origin, down at `t` and up 50 ms later.
std::vector<Step> tap(qint64 t)
{
    return {down(0, 0, 0, t), up(0, 0, 0, t + 50)};
}

// Replays the steps in order. EnableAll swaps in a fully enabled list from the same recorder, so
// later callbacks write to the same log while the press or tap series already under way carries
// on.
void run(GestureRecognizer& recognizer, Recorder& recorder, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        switch (s.op) {
        case Step::Down:
            recognizer.down(s.id, {s.x, s.y}, s.t);
            break;
        case Step::Move:
            recognizer.move(s.id, {s.x, s.y}, s.t);
            break;
        case Step::Up:
            recognizer.up(s.id, {s.x, s.y}, s.t);
            break;
        case Step::Cancel:
            recognizer.cancel(s.id, s.t);
            break;
        case Step::EnableAll:
            recognizer.setGestures(recorder.gestures(true));
            break;
        case Step::ZoomBegin:
            recognizer.zoomBegin({s.x, s.y});
            break;
        case Step::ZoomTo:
            recognizer.zoomUpdate(s.x);
            break;
        case Step::ZoomEnd:
            recognizer.zoomEnd();
            break;
        }
    }
}

// Appends the step lists one after another without shifting their times, so each part must carry
// its own absolute timestamps.
std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every pan or pinch is expected to open with begin then start and to close with end then
// finalize; a double tap logs only end and finalize.
const Log kPanOpen{"pan.begin", "pan.start"};
const Log kPanClose{"pan.end", "pan.finalize"};
const Log kPinchOpen{"pinch.begin", "pinch.start"};
const Log kPinchClose{"pinch.end", "pinch.finalize"};
const Log kDoubleTap{"tap2.end", "tap2.finalize"};

Log join(std::initializer_list<Log> parts)
{
    Log all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// enabled sets the flag for the list the recogniser starts with; an EnableAll step may change it
// later.
struct Case {
    const char* name;
    bool enabled = true;
    std::vector<Step> steps;
    Log expected;
};

// Pan worked example: a down at (10,10) moved to (17,10) is 7 px away, past the slop, so the pan
// opens and its first update carries the whole 7,0 offset. The later move to (20,15) gives 10,5,
// still counted from the down. A move of exactly 6 px opens nothing, and a 20 px jump reported
// only by the up is first treated as a move.
TEST(GestureRecognizer, TurnsPointerSequencesIntoCallbacks)
{
    // Pinch worked examples: pointers at (0,0) and (100,0) start 100 px apart about (50,0), and
    // moving one to (50,0) gives scale 50/100 = 0.5. The expected focal point stays at the pair's
    // starting midpoint. When pointer 0 of three lifts, the pair (30,0) and (0,40) starts afresh
    // 50 px apart about (15,20), and moving (30,0) to (0,140) makes them 100 px apart, scale 2.
    const Case cases[] = {
        {.name = "one tap leaves the single tap to the child", .steps = tap(0), .expected = {}},
        {.name = "two quick taps fire the double tap once",
         .steps = concat({tap(0), tap(200)}),
         .expected = kDoubleTap},
        {.name = "a third quick tap fires nothing more",
         .steps = concat({tap(0), tap(200), tap(400)}),
         .expected = kDoubleTap},
        {.name = "the series starts again once 300 ms pass between ups",
         .steps = concat({tap(0), tap(300), tap(400)}), // ups at 50, 350 (300 apart: new series), 450
         .expected = kDoubleTap},
        {.name = "a press held 250 ms is no tap",
         .steps = {down(0, 0, 0, 0), up(0, 0, 0, 250), down(0, 0, 0, 300), up(0, 0, 0, 350)},
         .expected = {}},
        {.name = "7 px starts the pan; the first update carries all 7 px",
         .steps = {down(0, 10, 10, 0), move(0, 13, 10, 5), move(0, 17, 10, 10), move(0, 20, 15, 20),
                   up(0, 20, 15, 30)},
         .expected = join({kPanOpen, {"pan.update 7,0", "pan.update 10,5"}, kPanClose})},
        {.name = "exactly 6 px neither pans nor taps",
         .steps = concat({{down(0, 0, 0, 0), move(0, 0, 6, 10), up(0, 0, 6, 20)}, tap(100)}),
         .expected = {}},
        {.name = "a release away from the last move is a move first",
         .steps = {down(0, 0, 0, 0), up(0, 20, 0, 10)},
         .expected = join({kPanOpen, {"pan.update 20,0"}, kPanClose})},
        {.name = "a pinch at constant distance has scale 1",
         .steps = {down(0, 0, 0, 0), down(1, 100, 0, 10), move(0, 50, 0, 20), move(1, 150, 0, 30),
                   up(1, 150, 0, 40), up(0, 50, 0, 50)},
         .expected = join({kPinchOpen, {"pinch.update 0.5 @50,0", "pinch.update 1 @50,0"}, kPinchClose})},
        {.name = "a second pointer ends the pan and begins the pinch",
         .steps = {down(0, 0, 0, 0), move(0, 20, 0, 10), down(1, 120, 0, 20), up(1, 120, 0, 30),
                   up(0, 20, 0, 40)},
         .expected = join({kPanOpen, {"pan.update 20,0"}, kPanClose, kPinchOpen, kPinchClose})},
        {.name = "a quick two-finger press is never a tap",
         .steps = {down(0, 0, 0, 0), down(1, 100, 0, 10), up(1, 100, 0, 20), up(0, 0, 0, 30),
                   down(0, 0, 0, 100), down(1, 100, 0, 110), up(1, 100, 0, 120), up(0, 0, 0, 130)},
         .expected = join({kPinchOpen, kPinchClose, kPinchOpen, kPinchClose})},
        {.name = "a pinch between two taps breaks the series",
         .steps = concat({tap(0),
                          {down(0, 0, 0, 100), down(1, 100, 0, 110), up(1, 100, 0, 120), up(0, 0, 0, 130)},
                          tap(150)}),
         .expected = join({kPinchOpen, kPinchClose})},
        {.name = "the pointer left after a pinch pans afresh from where it stands",
         .steps = {down(0, 0, 0, 0), down(1, 100, 0, 10), move(0, 30, 0, 20), up(1, 100, 0, 30),
                   move(0, 36, 0, 40), move(0, 40, 0, 50), move(0, 40, 8, 60), up(0, 40, 8, 70)},
         .expected = join({kPinchOpen,
                           {"pinch.update 0.7 @50,0"},
                           kPinchClose,
                           kPanOpen,
                           {"pan.update 10,0", "pan.update 10,8"},
                           kPanClose})},
        {.name = "the pointer left after a quick pinch is no tap",
         .steps = {down(0, 0, 0, 0), down(1, 100, 0, 10), up(1, 100, 0, 20), up(0, 0, 0, 30),
                   down(0, 0, 0, 40), up(0, 0, 0, 50)},
         .expected = join({kPinchOpen, kPinchClose})},
        {.name = "a third pointer is ignored",
         .steps = {down(0, 0, 0, 0), down(1, 100, 0, 10), down(2, 0, 100, 20), move(2, 50, 50, 30),
                   move(1, 200, 0, 40), up(2, 50, 50, 50), up(1, 200, 0, 60), up(0, 0, 0, 70)},
         .expected = join({kPinchOpen, {"pinch.update 2 @50,0"}, kPinchClose})},
        {.name = "losing one of the pair hands the pinch to the next pair without a jump",
         .steps = {down(0, 0, 0, 0), down(1, 30, 0, 10), down(2, 0, 40, 20), up(0, 0, 0, 30),
                   move(2, 0, 40, 40), move(1, 0, 140, 50), up(2, 0, 40, 60), up(1, 0, 140, 70)},
         .expected = join({kPinchOpen,
                           kPinchClose,
                           kPinchOpen,
                           {"pinch.update 1 @15,20", "pinch.update 2 @15,20"},
                           kPinchClose})},
        {.name = "coinciding pointers measure from 1 px",
         .steps = {down(0, 10, 10, 0), down(1, 10, 10, 10), move(1, 13, 14, 20), cancel(1, 30),
                   cancel(0, 40)},
         .expected = join({kPinchOpen, {"pinch.update 5 @10,10"}, kPinchClose})},
        {.name = "a cancel ends the pan and counts no tap",
         .steps = concat(
             {tap(0),
              {down(0, 0, 0, 100), cancel(0, 120), down(0, 0, 0, 150), move(0, 9, 0, 160), cancel(0, 170)}}),
         .expected = join({kPanOpen, {"pan.update 9,0"}, kPanClose})},
        {.name = "unknown pointers are ignored",
         .steps = {move(5, 50, 0, 0), up(5, 50, 0, 10), cancel(5, 20)},
         .expected = {}},
        {.name = "disabled gestures receive nothing",
         .enabled = false,
         .steps = concat({tap(0),
                          tap(100),
                          {down(0, 0, 0, 200), move(0, 30, 0, 210), down(1, 100, 0, 220),
                           move(1, 200, 0, 230), up(1, 200, 0, 240), up(0, 30, 0, 250)}}),
         .expected = {}},
        {.name = "gestures enabled during a press take part from the next event",
         .enabled = false,
         .steps = {down(0, 0, 0, 0),
                   move(0, 20, 0, 10),
                   {.op = Step::EnableAll},
                   move(0, 25, 0, 20),
                   up(0, 25, 0, 30)},
         .expected = join({kPanOpen, {"pan.update 25,0"}, kPanClose})},
        {.name = "a double tap enabled after its first tap counts that tap",
         .enabled = false,
         .steps = concat({tap(0), {{.op = Step::EnableAll}}, tap(100)}),
         .expected = kDoubleTap},
        {.name = "an external zoom is a pinch about its focal point",
         .steps = {{.op = Step::ZoomBegin, .x = 40, .y = 30},
                   {.op = Step::ZoomTo, .x = 1.1},
                   {.op = Step::ZoomTo, .x = 1.21},
                   {.op = Step::ZoomEnd}},
         .expected =
             join({kPinchOpen, {"pinch.update 1.1 @40,30", "pinch.update 1.21 @40,30"}, kPinchClose})},
        {.name = "a two-finger pinch ends a zoom and is not disturbed by one",
         .steps = {{.op = Step::ZoomBegin, .x = 40, .y = 30},
                   down(0, 0, 0, 0),
                   down(1, 100, 0, 10),
                   {.op = Step::ZoomBegin, .x = 1, .y = 1},
                   {.op = Step::ZoomTo, .x = 3},
                   {.op = Step::ZoomEnd},
                   move(1, 200, 0, 20),
                   up(1, 200, 0, 30),
                   up(0, 0, 0, 40)},
         .expected = join({kPinchOpen, kPinchClose, kPinchOpen, {"pinch.update 2 @50,0"}, kPinchClose})},
    };
    // Each case gets its own recorder and recogniser, so no tap series, pointer or open gesture
    // carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        GestureRecognizer recognizer(recorder.gestures(c.enabled));
        run(recognizer, recorder, c.steps);
        EXPECT_EQ(recorder.log, c.expected);
        // Every case ends with all its pointers up or cancelled, so a pointer still held or a pan
        // or pinch left open means some step failed to clear its state.
        EXPECT_EQ(recognizer.pointerCount(), 0);
        EXPECT_FALSE(recognizer.isPanning());
        EXPECT_FALSE(recognizer.isPinching());
    }
}

TEST(GestureRecognizer, AsksForTheCaptureOnceAPanOrPinchIsRecognised)
{
    // Pan and pinch only, with no taps; capture follows recognition rather than the press itself.
    GestureRecognizer recognizer(Simultaneous(Pan(), Pinch()));
    recognizer.down(0, {0, 0}, 0);
    recognizer.move(0, {6, 0}, 10);
    EXPECT_FALSE(recognizer.isCapturing()) << "within the slop the press may still be a click";
    recognizer.move(0, {7, 0}, 20);
    EXPECT_TRUE(recognizer.isCapturing());
    // A second pointer turns the pan into a pinch, and the capture is kept through the change.
    recognizer.down(1, {50, 50}, 30);
    EXPECT_TRUE(recognizer.isCapturing());
    EXPECT_TRUE(recognizer.isPinching());
    EXPECT_FALSE(recognizer.isPanning());
    // Drops every pointer and gesture at once, which also releases the capture.
    recognizer.cancelAll(40);
    EXPECT_FALSE(recognizer.isCapturing());
    EXPECT_EQ(recognizer.pointerCount(), 0);

    // Without an enabled pan a drag stays with whatever is under the pointer.
    recognizer.setGestures(Simultaneous(Pan().enabled(false), Pinch()));
    recognizer.down(0, {0, 0}, 100);
    recognizer.move(0, {50, 0}, 110);
    EXPECT_FALSE(recognizer.isCapturing());
}

TEST(GestureRecognizer, ReplacingTheListMidGestureDoesNotBeginAgain)
{
    Recorder recorder;
    GestureRecognizer recognizer(recorder.gestures());
    recognizer.down(0, {0, 0}, 0);
    recognizer.move(0, {10, 0}, 10);
    recognizer.setGestures(recorder.gestures()); // as a host does when another flag changes
    recognizer.move(0, {20, 0}, 20);
    recognizer.up(0, {20, 0}, 30);
    // Begin and start appear once across the swap, and both updates are measured from the down at
    // the origin.
    EXPECT_EQ(recorder.log, join({kPanOpen, {"pan.update 10,0", "pan.update 20,0"}, kPanClose}));

    // A callback may swap the list while the recogniser walks it: the walk finishes on the list it began
    // with (alive until then), and the next event goes to the new one.
    recorder.log.clear();
    GestureList list = recorder.gestures();
    // list[0] is the pan. Setting its onBegin replaces the recorder's begin callback, which is why
    // the log shows swap instead of pan.begin.
    list[0].onBegin([&] {
        recorder.log.push_back("swap");
        // The new list is disabled, so no gesture receives the events that follow.
        recognizer.setGestures(recorder.gestures(false));
    });
    recognizer.setGestures(list);
    // Clearing the test's own list does not stop the recogniser, as the logged start shows.
    list.clear();
    recognizer.down(0, {0, 0}, 100);
    recognizer.move(0, {10, 0}, 110);
    recognizer.move(0, {20, 0}, 120);
    recognizer.up(0, {20, 0}, 130);
    // start still reaches the pan of the old list within the walk that ran the swap; nothing after
    // it is logged.
    EXPECT_EQ(recorder.log, (Log{"swap", "pan.start"}));
}

TEST(GestureSpec, ChainsSettersAndFlattensCombinations)
{
    int calls = 0;
    GestureSpec tap = Tap().numberOfTaps(2).averageTouches(true);
    // The whole chain works on tap itself, and both onEnd calls fill the same end slot.
    tap.onEnd([&] { calls += 1; }).onEnd([&] { calls += 10; }).enabled(false);
    EXPECT_EQ(tap.taps(), 2);
    EXPECT_FALSE(tap.isEnabled()) << "setters on a named spec change that spec";
    // Calls the stored end callback directly, with no recogniser involved.
    tap.callbacks().end();
    EXPECT_EQ(calls, 10) << "a later callback replaces the earlier one";

    // The combinators accept specs, nested combinators, a GestureList and optionals, and flatten
    // them depth first into one list. The empty optional adds nothing, so five specs come out.
    const GestureList list = Simultaneous(Pan(), Race(Pinch(), Exclusive(tap, std::optional<GestureSpec>{})),
                                          GestureList{Tap()}, std::optional<GestureSpec>(Pinch()));
    std::vector<GestureKind> kinds;
    for (const GestureSpec& g : list)
        kinds.push_back(g.kind());
    EXPECT_EQ(kinds, (std::vector<GestureKind>{GestureKind::Pan, GestureKind::Pinch, GestureKind::Tap,
                                               GestureKind::Tap, GestureKind::Pinch}));
    // Entry 2 is tap with its two taps; the plain Tap() after it has the default of one.
    EXPECT_EQ(list[2].taps(), 2);
    EXPECT_EQ(list[3].taps(), 1);
    EXPECT_TRUE(Pan().isEnabled());
}

} // namespace
} // namespace hl
