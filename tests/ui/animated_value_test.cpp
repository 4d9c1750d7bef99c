/*
 * Checks AnimatedValue against a manual clock and animation driver, so each frame lands at an
 * exact time. The tests cover the cubic ease-out of a transition, what plain assignment and a new
 * transition do to one already under way, the zero-length and no-move cases, and repaints of a
 * view tied to values through updateOnChange. Time moves only when frames.advance is called.
 */
#include "ui/animated_value.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

class AnimatedValueTest : public ::testing::Test {
protected:
    // frames is built from clock, so it must stay declared after it.
    test::ManualClock clock;
    test::ManualAnimationDriver frames{clock};
};

TEST_F(AnimatedValueTest, EasesOutCubicallyOnFrames)
{
    AnimatedValue value(10);
    QSignalSpy changed(&value, &AnimatedValue::changed);
    value.animateTo(110, 300);
    EXPECT_TRUE(value.isAnimating());
    EXPECT_EQ(value.value(), 10) << "nothing moves before the first frame";

    struct Frame {
        qint64 stepMs;
        double expected; // 10 + 100 × (1 − (1 − p)³)
    };
    // The steps add up to 30, 100, 150, 270 and 300 ms, so p is 0.1, 1/3, 0.5, 0.9 and 1. At 150
    // ms the ease gives 1 − 0.125, so the value is 10 + 87.5 = 97.5.
    const Frame kFrames[] = {
        {.stepMs = 30, .expected = 10 + 100 * (1 - std::pow(0.9, 3))},
        {.stepMs = 70, .expected = 10 + 100 * (1 - std::pow(2.0 / 3, 3))},
        {.stepMs = 50, .expected = 97.5},
        {.stepMs = 120, .expected = 10 + 100 * (1 - std::pow(0.1, 3))},
        {.stepMs = 30, .expected = 110},
    };
    int frameCount = 0;
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(clock.monotonicMs() + f.stepMs);
        frames.advance(f.stepMs);
        ++frameCount;
        EXPECT_NEAR(value.value(), f.expected, 1e-9);
        EXPECT_EQ(changed.count(), frameCount) << "every frame notifies";
    }
    EXPECT_FALSE(value.isAnimating());
    frames.advance(100);
    EXPECT_EQ(value.value(), 110);
    EXPECT_EQ(changed.count(), frameCount) << "a finished transition is quiet";
}

TEST_F(AnimatedValueTest, PlainAssignmentStopsTheTransition)
{
    AnimatedValue value(0);
    QSignalSpy changed(&value, &AnimatedValue::changed);
    value.animateTo(100);
    frames.advance(100);
    value.setValue(-5);
    EXPECT_EQ(value.value(), -5);
    EXPECT_FALSE(value.isAnimating());
    // One frame of the transition plus the assignment make the two notifications.
    EXPECT_EQ(changed.count(), 2);
    frames.advance(100);
    frames.advance(200);
    EXPECT_EQ(value.value(), -5) << "the value stays where the assignment put it";

    value.setValue(-5);
    EXPECT_EQ(changed.count(), 3) << "an assignment always notifies";
}

TEST_F(AnimatedValueTest, NewTransitionStartsFromTheValueReached)
{
    AnimatedValue value(0);
    value.animateTo(100, 300);
    frames.advance(150); // 87.5
    const double reached = value.value();
    // 150 of 300 ms is p = 0.5, which eases to 0.875 of the way from 0 to 100.
    ASSERT_DOUBLE_EQ(reached, 87.5);

    value.animateTo(0, 100);
    frames.advance(50); // halfway through the new one, measured from its own start
    // Half of its 100 ms eases to 0.875 of the way from 87.5 to 0, which leaves 10.9375.
    EXPECT_DOUBLE_EQ(value.value(), reached * (1 - 0.875));
    frames.advance(50);
    EXPECT_EQ(value.value(), 0);
    EXPECT_FALSE(value.isAnimating());

    // A zero duration still goes through one frame, the way every transition does.
    value.animateTo(7, 0);
    EXPECT_EQ(value.value(), 0);
    // 16 ms is one frame, and the zero duration ends the run on that frame.
    frames.advance(16);
    EXPECT_EQ(value.value(), 7);

    // A transition to where the value already is draws nothing; one heading elsewhere stops there.
    QSignalSpy changed(&value, &AnimatedValue::changed);
    QSignalSpy finished(&value, &AnimatedValue::finished);
    // The value is already 7, so this starts nothing and sends nothing.
    value.animateTo(7, 300);
    EXPECT_FALSE(value.isAnimating());
    EXPECT_EQ(finished.count(), 0);
    value.animateTo(50, 300);
    // The return to 7 comes before any frame, so the value never leaves 7 and changed stays at
    // zero.
    value.animateTo(7, 300);
    EXPECT_FALSE(value.isAnimating());
    EXPECT_EQ(finished.count(), 1) << "whoever waits for the end hears of it";
    frames.advance(100);
    EXPECT_EQ(value.value(), 7);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(AnimatedValueTest, RedrawsTheViewThatReadsIt)
{
    struct View final : QWidget {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    };
    View view;
    view.resize(50, 50);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    AnimatedValue scale(1);
    AnimatedValue other(0);
    updateOnChange(&view, {&scale});
    updateOnChange(&view, {&scale}); // connecting twice is harmless

    const auto paintsAfter = [&](auto change) {
        const int before = view.paints;
        change();
        // scale is connected twice, so a change may call update twice; Qt merges pending updates,
        // so each change shows up as a single paint once posted events are sent.
        QCoreApplication::sendPostedEvents(); // update() posts one repaint
        return view.paints - before;
    };
    EXPECT_EQ(paintsAfter([&] { scale.setValue(2); }), 1);
    EXPECT_EQ(paintsAfter([&] { other.setValue(3); }), 0) << "a value the view does not read";
    EXPECT_EQ(paintsAfter([&] {
                  scale.animateTo(1, 100);
                  frames.advance(50);
              }),
              1);
}

} // namespace
} // namespace hl
