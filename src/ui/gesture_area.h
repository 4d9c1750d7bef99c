#pragma once

#include "platform/timer.h"
#include "ui/gesture.h"

#include <QPointer>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <set>

class QMouseEvent;
class QNativeGestureEvent;
class QTouchEvent;
class QWheelEvent;

namespace hl {

class Clock;

/// A view that wraps one child widget, filling it, and recognises pan, pinch and multi-tap gestures over
/// the area and everything inside it (see GestureRecognizer for the rules). Positions in the gestures'
/// payloads are in the area's coordinates.
///
/// Input:
/// - The left mouse button (or a pen seen as a mouse) is one pointer; each finger on a touch screen is a
///   pointer of its own. Touches on a touch pad are left to the platform, which reports its pinch instead.
/// - A trackpad pinch (a native zoom gesture) and Ctrl+wheel drive the pinch gestures as a pinch about the
///   pointer: the trackpad's scale is the product of (1 + each step); each wheel notch of 120 multiplies
///   the scale by 1.1, and the wheel's pinch ends kWheelIdleMs after the last wheel event. Both are then
///   consumed; a plain wheel passes to the child untouched.
///
/// The child keeps its presses: a press, a click or a tap on a button or on a dial part inside reaches it as
/// usual. Once a press becomes a pan or a pinch the area takes it over: the child gets a release far
/// outside itself (which every widget treats as a press dragged away, so nothing clicks), and the rest of
/// that press, up to its release, reaches the area only, wherever the pointer goes.
///
/// Hiding the area cancels whatever gesture runs. Callbacks must not delete the area synchronously.
class GestureArea final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GestureArea)

public:
    /// `clock` gives the monotonic time of every pointer event and the wheel's timer; it must outlive the
    /// area.
    explicit GestureArea(const Clock& clock, QWidget* parent = nullptr);
    ~GestureArea() override;

    /// Wraps `child` (the area takes ownership and deletes any previous child); nullptr leaves it empty.
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }
    /// Replaces the gestures; may be called at any time, also while a gesture runs.
    void setGestures(GestureList gestures);
    const GestureRecognizer& recognizer() const { return m_recognizer; }

    static constexpr double kWheelNotch = 120;
    static constexpr double kWheelStep = 1.1;
    static constexpr qint64 kWheelIdleMs = 200;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Zoom { None, Wheel, Trackpad };
    struct MouseKey {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF globalPos;
        Qt::MouseButtons buttons;
        bool operator==(const MouseKey&) const = default;
    };

    void watch(QWidget* widget);
    void watchWindow();
    bool isInside(const QObject* object) const;
    bool isOver(QPointF globalPos) const;
    /// Returns whether the event is consumed (kept from the child).
    bool handleMouse(QWidget* receiver, QMouseEvent* event);
    void handleTouch(QTouchEvent* event);
    bool handleWheel(QWheelEvent* event);
    bool handleNativeGesture(QNativeGestureEvent* event);
    bool beginZoom(Zoom source, QPointF globalPos);
    void endZoom();
    void takePressFromChild();
    void cancelAll();

    static constexpr GestureRecognizer::PointerId kMouseId = 0;
    /// Touch ids start here, so a finger and the mouse never share an id.
    static constexpr GestureRecognizer::PointerId kFirstTouchId = 1;

    const Clock& m_clock;
    GestureRecognizer m_recognizer;
    QPointer<QWidget> m_child;
    QPointer<QWindow> m_window;

    bool m_mouseDown = false;
    std::set<int> m_touchIds;
    /// The widget inside that got the current left press, until the press ends or is taken over.
    QPointer<QWidget> m_pressReceiver;
    QPointer<const QPointingDevice> m_pressDevice;
    /// A taken-over press: its remaining mouse events are kept from the child until its release.
    bool m_holdingPress = false;
    bool m_sendingOwnEvent = false;
    MouseKey m_lastMouse;

    Zoom m_zoom = Zoom::None;
    double m_zoomScale = 1;
    std::unique_ptr<Timer> m_wheelIdle;
};

} // namespace hl
