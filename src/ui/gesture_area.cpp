#include "ui/gesture_area.h"

#include "platform/clock.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace hl {

namespace {

/// Far enough outside any widget that its release counts as a press dragged away and released elsewhere.
constexpr double kFarAway = -1e5;

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
}

bool isTouchEvent(QEvent::Type type)
{
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd ||
           type == QEvent::TouchCancel;
}

} // namespace

GestureArea::GestureArea(const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_wheelIdle(clock.createTimer())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

GestureArea::~GestureArea()
{
    if (m_window) m_window->removeEventFilter(this);
}

void GestureArea::setChild(QWidget* child)
{
    if (child == m_child) return;
    cancelAll();
    delete m_child.data();
    m_child = child;
    if (!child) return;
    layout()->addWidget(child);
    watch(child);
}

void GestureArea::setGestures(GestureList gestures)
{
    m_recognizer.setGestures(std::move(gestures));
}

bool GestureArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        handleMouse(this, static_cast<QMouseEvent*>(event));
        // The area is the surface of its gestures: a press on it goes no further up.
        event->accept();
        return true;
    case QEvent::Wheel:
        if (!handleWheel(static_cast<QWheelEvent*>(event))) break;
        event->accept();
        return true;
    case QEvent::NativeGesture:
        if (!handleNativeGesture(static_cast<QNativeGestureEvent*>(event))) break;
        event->accept();
        return true;
    case QEvent::Show:
        watchWindow();
        break;
    case QEvent::Hide:
        cancelAll();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool GestureArea::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window) {
        if (isTouchEvent(type)) handleTouch(static_cast<QTouchEvent*>(event));
        return false;
    }
    // A widget taken out of the child's tree keeps the filter; from then on its events are none of ours.
    if (!isInside(watched)) return false;
    if (type == QEvent::ChildAdded) {
        QObject* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType()) watch(static_cast<QWidget*>(added));
        return false;
    }
    bool consumed = false;
    if (isMouseEvent(type))
        consumed = handleMouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    else if (type == QEvent::Wheel)
        consumed = handleWheel(static_cast<QWheelEvent*>(event));
    else if (type == QEvent::NativeGesture)
        consumed = handleNativeGesture(static_cast<QNativeGestureEvent*>(event));
    // Qt hands an event that is not accepted on to the parents, where the area would see it a second time.
    if (consumed) event->accept();
    return consumed;
}

void GestureArea::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* inner : widget->findChildren<QWidget*>())
        inner->installEventFilter(this);
}

void GestureArea::watchWindow()
{
    // Touches are read where they enter the window, before the widgets see them: Qt then turns the first
    // finger into mouse events for the child as usual, while the area still sees every finger.
    QWindow* window = this->window()->windowHandle();
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool GestureArea::isInside(const QObject* object) const
{
    if (!object->isWidgetType()) return false;
    const auto* widget = static_cast<const QWidget*>(object);
    return widget == this || isAncestorOf(widget);
}

bool GestureArea::isOver(QPointF globalPos) const
{
    if (!isVisible() || !isEnabled()) return false;
    QWidget* top = window();
    QWidget* hit = top->childAt(top->mapFromGlobal(globalPos).toPoint());
    if (!hit) hit = top;
    // An overlay above the area (a sheet, a dialog) hides it from the finger.
    return hit == this || isAncestorOf(hit);
}

bool GestureArea::handleMouse(QWidget* receiver, QMouseEvent* event)
{
    if (m_sendingOwnEvent) return false;
    // A mouse event the first widget ignored travels on to its parents as a copy; it is one event still.
    const MouseKey key{event->type(), event->timestamp(), event->globalPosition(), event->buttons()};
    if (key == m_lastMouse) return false;
    m_lastMouse = key;

    // Qt's mouse events made from the first finger: the finger itself already came in through the window.
    const bool fromTouch =
        event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
    const qint64 now = m_clock.monotonicMs();
    const QPointF pos = mapFromGlobal(event->globalPosition());
    const bool wasHolding = m_holdingPress;

    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Widgets take a double click as a press; Qt sends one alone for the second of two quick taps of a
        // finger, and after a press of its own for a mouse.
        if (event->button() != Qt::LeftButton || m_pressReceiver || m_mouseDown) break;
        [[fallthrough]];
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton) break;
        m_pressReceiver = receiver == this ? nullptr : receiver;
        m_pressDevice = event->pointingDevice();
        if (!fromTouch) {
            // A release lost to another window must not leave the pointer down for ever.
            if (m_mouseDown) m_recognizer.cancel(kMouseId, now);
            m_recognizer.down(kMouseId, pos, now);
            m_mouseDown = true;
        }
        break;
    case QEvent::MouseMove:
        if (!fromTouch && (event->buttons() & Qt::LeftButton)) m_recognizer.move(kMouseId, pos, now);
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() != Qt::LeftButton) break;
        if (!fromTouch && m_mouseDown) {
            m_mouseDown = false;
            m_recognizer.up(kMouseId, pos, now);
        }
        m_pressReceiver = nullptr;
        m_holdingPress = false;
        return wasHolding;
    default:
        break;
    }
    takePressFromChild();
    return wasHolding || m_holdingPress;
}

void GestureArea::handleTouch(QTouchEvent* event)
{
    if (!event->device() || event->device()->type() != QInputDevice::DeviceType::TouchScreen) return;
    const qint64 now = m_clock.monotonicMs();
    if (event->type() == QEvent::TouchCancel) {
        for (int id : std::exchange(m_touchIds, {}))
            m_recognizer.cancel(kFirstTouchId + id, now);
        return;
    }
    for (const QEventPoint& point : event->points()) {
        const GestureRecognizer::PointerId id = kFirstTouchId + point.id();
        const QPointF pos = mapFromGlobal(point.globalPosition());
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            if (!m_touchIds.contains(point.id()) && isOver(point.globalPosition())) {
                m_touchIds.insert(point.id());
                m_recognizer.down(id, pos, now);
            }
            break;
        case QEventPoint::State::Updated:
            if (m_touchIds.contains(point.id())) m_recognizer.move(id, pos, now);
            break;
        case QEventPoint::State::Released:
            if (m_touchIds.erase(point.id()) > 0) m_recognizer.up(id, pos, now);
            break;
        default:
            break;
        }
    }
    takePressFromChild();
}

bool GestureArea::handleWheel(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    const int delta = event->angleDelta().y();
    if (delta == 0) return false;
    if (m_zoom != Zoom::Wheel && !beginZoom(Zoom::Wheel, event->globalPosition())) return true;
    m_zoomScale *= std::pow(kWheelStep, delta / kWheelNotch);
    m_recognizer.zoomUpdate(m_zoomScale);
    // A wheel has no "fingers lifted": the pinch is over once the notches stop coming.
    m_wheelIdle->start(kWheelIdleMs, [this] { endZoom(); });
    return true;
}

bool GestureArea::handleNativeGesture(QNativeGestureEvent* event)
{
    switch (event->gestureType()) {
    case Qt::ZoomNativeGesture: {
        const double factor = 1 + event->value();
        if (factor <= 0) return true;
        if (m_zoom != Zoom::Trackpad && !beginZoom(Zoom::Trackpad, event->globalPosition())) return true;
        m_zoomScale *= factor;
        m_recognizer.zoomUpdate(m_zoomScale);
        return true;
    }
    case Qt::EndNativeGesture:
        if (m_zoom != Zoom::Trackpad) return false;
        endZoom();
        return true;
    default:
        return false;
    }
}

bool GestureArea::beginZoom(Zoom source, QPointF globalPos)
{
    endZoom();
    if (!m_recognizer.zoomBegin(mapFromGlobal(globalPos))) return false;
    m_zoom = source;
    m_zoomScale = 1;
    return true;
}

void GestureArea::endZoom()
{
    if (m_zoom == Zoom::None) return;
    m_zoom = Zoom::None;
    m_wheelIdle->stop();
    m_recognizer.zoomEnd();
}

void GestureArea::takePressFromChild()
{
    if (!m_recognizer.isCapturing() || !m_pressReceiver) return;
    QWidget* receiver = std::exchange(m_pressReceiver, nullptr);
    m_holdingPress = true;
    const QPointF far(kFarAway, kFarAway);
    QMouseEvent release(QEvent::MouseButtonRelease, far, receiver->mapToGlobal(far), Qt::LeftButton,
                        Qt::NoButton, QGuiApplication::keyboardModifiers(),
                        m_pressDevice ? m_pressDevice.data() : QPointingDevice::primaryPointingDevice());
    m_sendingOwnEvent = true;
    QCoreApplication::sendEvent(receiver, &release);
    m_sendingOwnEvent = false;
}

void GestureArea::cancelAll()
{
    endZoom();
    m_recognizer.cancelAll(m_clock.monotonicMs());
    m_mouseDown = false;
    m_touchIds.clear();
    m_pressReceiver = nullptr;
    m_holdingPress = false;
}

} // namespace hl
