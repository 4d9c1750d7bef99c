/*
 * Exercises GestureArea wrapped around a Panel, with a ManualClock standing in for time. The
 * recorder's log gets lines such as "pan.update 20,0" from the named pan, pinch and double-tap
 * gestures. SetUp gives the panel to the area, installs the gestures and shows the area. Each test
 * then sends mouse, touch, wheel or native gesture events. It checks which ones still reach the
 * child widgets and compares the log with open, update and close sequences put together by join.
 */
#include "ui/gesture_area.h"
#include "support/gesture_log.h"
#include "support/manual_clock.h"

#include <QNativeGestureEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl {
namespace {

using Log = std::vector<std::string>;

/// The panel the area wraps: a button in its top left corner, and a count of the wheel events it gets.
struct Panel final : QWidget {
    // The button covers panel points 20..120 by 20..60, so button point (10,10) is panel point
    // (30,30).
    Panel()
    {
        button = new QPushButton(QStringLiteral("Go"), this);
        button->setGeometry(20, 20, 100, 40);
    }
    // Accepting ends the event here; the wheel helper reads the counter to tell whether an event
    // reached this handler.
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        event->accept();
    }
    QPushButton* button = nullptr;
    int wheels = 0;
};

class GestureAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here the area owns the panel. Waiting for the window to be exposed lets synthetic
        // input reach it.
        area.setChild(panel);
        area.setGestures(gestures(true));
        area.resize(300, 200);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }

    GestureList gestures(bool enabled)
    {
        // The enabled flag goes to the recorder with each gesture; with false, a drag leaves the
        // log empty.
        const auto named = [this, enabled](GestureSpec spec, const std::string& name) {
            return recorder.named(std::move(spec), name, enabled);
        };
        return Simultaneous(named(Pan(), "pan"), named(Pinch(), "pinch"),
                            named(Tap().numberOfTaps(2), "tap2"));
    }

    /// A touch screen shared by every test: Qt keeps registered devices for the life of the process.
    static QPointingDevice* touchScreen()
    {
        // Created on the first call and returned on every later one.
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }

    /// Sends a wheel event to `target`; returns whether it reached the target's own handler.
    bool wheel(QPoint pos, int angle, Qt::KeyboardModifiers modifiers)
    {
        const int before = panel->wheels;
        // The angle delta is vertical, where 120 is one wheel notch. The pixel delta is empty, no
        // buttons are held, there is no scroll phase and the delta is not inverted.
        QWheelEvent event(pos, panel->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(panel, &event);
        return panel->wheels > before;
    }

    // The clock must be declared before the area, because the area's initializer takes it.
    test::ManualClock clock;
    GestureArea area{clock};
    Panel* panel = new Panel; // owned by the area once set
    test::GestureLog recorder;
    // Refers to the recorder's lines, so the recorder must be declared first.
    Log& log = recorder.lines;
};

// Each gesture opens with begin then start and closes with end then finalize.
const Log kPanOpen{"pan.begin", "pan.start"};
const Log kPanClose{"pan.end", "pan.finalize"};
const Log kPinchOpen{"pinch.begin", "pinch.start"};
const Log kPinchClose{"pinch.end", "pinch.finalize"};

// Concatenates the parts in order, so join({kPanOpen, {...}, kPanClose}) is a full gesture log.
Log join(std::initializer_list<Log> parts)
{
    Log all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(GestureAreaTest, AClickReachesTheButtonButADragDoesNot)
{
    QPushButton* button = panel->button;
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(log.empty());

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(14, 10));
    EXPECT_TRUE(button->isDown()) << "within the slop the press still belongs to the button";
    // A 4 px move stays within the slop; a 20 px move starts the pan. Updates give the total
    // offset from the press: 30-10 = 20, 400-10 = 390, and the release back at 30 gives 20 again.
    QTest::mouseMove(button, QPoint(30, 10));
    EXPECT_FALSE(button->isDown()) << "the pan took the press over";
    QTest::mouseMove(button, QPoint(400, 10));                       // beyond the area's right edge
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 10)); // back over the button
    EXPECT_EQ(clicked.count(), 1) << "a drag must not also click";
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 20,0", "pan.update 390,0", "pan.update 20,0"}, kPanClose}));

    log.clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 2) << "the next press is the button's again";
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureAreaTest, TwoQuickClicksAreADoubleTap)
{
    // These clicks are 120 ms and 2 px apart, so they log only end and finalize, with no open
    // lines. The later pair, 300 ms apart, logs nothing.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 150));
    clock.advance(120);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(202, 150));
    EXPECT_EQ(log, (Log{"tap2.end", "tap2.finalize"}));

    log.clear();
    clock.advance(500);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 150));
    clock.advance(300);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_TRUE(log.empty()) << "300 ms apart is two single taps";
}

TEST_F(GestureAreaTest, TwoFingersPinchAboutTheirMidpoint)
{
    // The fingers start 50 px apart with their midpoint at 125. Moving finger 1 to 200 makes the
    // gap 100, so the scale is 2. Moving finger 0 to 75 makes it 125, so 2.5. Moving finger 1 to
    // 225 makes it 150, so 3. The focal point stays at the starting midpoint.
    QTest::touchEvent(&area, touchScreen()).press(0, QPoint(100, 100), &area);
    QTest::touchEvent(&area, touchScreen()).stationary(0).press(1, QPoint(150, 100), &area);
    QTest::touchEvent(&area, touchScreen()).stationary(0).move(1, QPoint(200, 100), &area);
    QTest::touchEvent(&area, touchScreen()).move(0, QPoint(75, 100), &area).move(1, QPoint(225, 100), &area);
    QTest::touchEvent(&area, touchScreen())
        .release(0, QPoint(75, 100), &area)
        .release(1, QPoint(225, 100), &area);
    EXPECT_EQ(log, join({kPinchOpen,
                         {"pinch.update 2 @125,100", "pinch.update 2.5 @125,100", "pinch.update 3 @125,100"},
                         kPinchClose}));
    EXPECT_EQ(area.recognizer().pointerCount(), 0);
}

TEST_F(GestureAreaTest, AFingerTapsTheButtonAndAFingerDragPans)
{
    QPushButton* button = panel->button;
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // Panel point (40,40) lies on the button, so a tap without a move clicks it. The drag then
    // logs offsets from (40,40): 0,10 and then 5,5.
    QTest::touchEvent(&area, touchScreen()).press(0, QPoint(40, 40), &area);
    QTest::touchEvent(&area, touchScreen()).release(0, QPoint(40, 40), &area);
    EXPECT_EQ(clicked.count(), 1) << "a tap of a finger reaches the button as a click";
    EXPECT_TRUE(log.empty());

    QTest::touchEvent(&area, touchScreen()).press(0, QPoint(40, 40), &area);
    QTest::touchEvent(&area, touchScreen()).move(0, QPoint(40, 50), &area);
    QTest::touchEvent(&area, touchScreen()).move(0, QPoint(45, 45), &area);
    QTest::touchEvent(&area, touchScreen()).release(0, QPoint(45, 45), &area);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 0,10", "pan.update 5,5"}, kPanClose}));
}

TEST_F(GestureAreaTest, CtrlWheelPinchesAboutTheCursorUntilTheWheelRests)
{
    EXPECT_TRUE(wheel(QPoint(60, 80), 120, Qt::NoModifier)) << "a plain wheel is the child's";
    EXPECT_TRUE(log.empty());

    // The false results show a Ctrl wheel does not reach the panel. Each notch multiplies the
    // scale by 1.1, so 120 gives 1.1 and a further 240 gives 1.1 × 1.21 = 1.331. One notch back
    // gives 1/1.1 = 0.909091.
    EXPECT_FALSE(wheel(QPoint(60, 80), 120, Qt::ControlModifier));
    clock.advance(150);
    EXPECT_FALSE(wheel(QPoint(90, 10), 240, Qt::ControlModifier)); // the focal point stays where it began
    // The pinch closes only when kWheelIdleMs have passed since the last wheel event; one
    // millisecond short leaves it open.
    clock.advance(GestureArea::kWheelIdleMs - 1);
    EXPECT_EQ(log, join({kPinchOpen, {"pinch.update 1.1 @60,80", "pinch.update 1.331 @60,80"}}));
    clock.advance(1);
    EXPECT_EQ(log, join({kPinchOpen, {"pinch.update 1.1 @60,80", "pinch.update 1.331 @60,80"}, kPinchClose}));

    log.clear();
    wheel(QPoint(60, 80), -120, Qt::ControlModifier);
    clock.advance(GestureArea::kWheelIdleMs);
    EXPECT_EQ(log, join({kPinchOpen, {"pinch.update 0.909091 @60,80"}, kPinchClose}));
}

TEST_F(GestureAreaTest, ATrackpadPinchMultipliesItsSteps)
{
    const auto send = [&](Qt::NativeGestureType type, double value) {
        const QPointF pos(120, 60);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, pos, pos,
                                  panel->mapToGlobal(pos), value, QPointF(), 1);
        QCoreApplication::sendEvent(panel, &event);
    };
    send(Qt::BeginNativeGesture, 0);
    // Each zoom step multiplies the scale by 1 + value: 1 × 1.5 = 1.5, then 1.5 × 0.8 = 1.2.
    send(Qt::ZoomNativeGesture, 0.5);
    send(Qt::ZoomNativeGesture, -0.2);
    EXPECT_EQ(log, join({kPinchOpen, {"pinch.update 1.5 @120,60", "pinch.update 1.2 @120,60"}}));
    send(Qt::EndNativeGesture, 0);
    EXPECT_EQ(log, join({kPinchOpen, {"pinch.update 1.5 @120,60", "pinch.update 1.2 @120,60"}, kPinchClose}));
}

TEST_F(GestureAreaTest, NewGesturesTakeEffectAndHidingEndsAGesture)
{
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(panel, Qt::LeftButton, {}, from);
        QTest::mouseMove(panel, to);
    };
    area.setGestures(gestures(false));
    drag(QPoint(200, 100), QPoint(220, 100));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(220, 100));
    EXPECT_TRUE(log.empty());

    area.setGestures(gestures(true));
    drag(QPoint(200, 100), QPoint(220, 100));
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 20,0"}}));
    // Hiding closes the open pan and drops its pointer, so the later release adds nothing to the
    // log.
    area.hide();
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 20,0"}, kPanClose}));
    EXPECT_EQ(area.recognizer().pointerCount(), 0);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(220, 100));
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 20,0"}, kPanClose}))
        << "the release of a cancelled press is quiet";
}

TEST_F(GestureAreaTest, WidgetsAddedInsideLaterAreWatchedToo)
{
    // This button is made after SetUp and given to the panel. A 20 px drag that starts on it still
    // pans rather than clicking.
    auto* late = new QPushButton(QStringLiteral("Late"), panel);
    late->setGeometry(150, 120, 100, 40);
    late->show();
    QSignalSpy clicked(late, &QAbstractButton::clicked);
    QTest::mousePress(late, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(late, QPoint(10, 30));
    QTest::mouseRelease(late, Qt::LeftButton, {}, QPoint(10, 30));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(log, join({kPanOpen, {"pan.update 0,20"}, kPanClose}));
}

} // namespace
} // namespace hl
