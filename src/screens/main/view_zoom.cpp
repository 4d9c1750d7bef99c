/*
 * ZoomView owns the dial as its child and places it at a square sized and centred from a scale and
 * an offset. While the view is moving, it paints a snapshot of the dial scaled to the current
 * square instead of moving the live widget. ViewZoom turns pinch, pan, double tap and key steps
 * into three animated values (scale, x and y offset) and pushes them into the view through apply
 * whenever any of them changes or finishes. On release, settleTo animates to clamped resting
 * values and keeps them as the base for the next gesture.
 */
#include "screens/main/view_zoom.h"

#include "platform/clock.h"
#include "ui/animated_value.h"
#include "ui/dial_widget.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hl {

ZoomView::ZoomView(DialWidget* dial, QWidget* parent)
    : QWidget(parent)
    , m_dial(dial)
{
    // holdsDial compares the dial's parent with this view, so a dial reparented elsewhere counts
    // as lent and is neither placed nor snapshotted here.
    dial->setParent(this);
}

bool ZoomView::holdsDial() const
{
    return m_dial->parentWidget() == this;
}

void ZoomView::takeBackDial()
{
    // Qt hides a widget when its parent changes, so a returned dial must be placed again and
    // shown.
    if (holdsDial()) return;
    m_dial->setParent(this);
    placeDial();
    m_dial->show();
}

void ZoomView::setDialSize(int side)
{
    // A negative side is clamped to 0, so dialRect never has a negative size.
    m_side = std::max(0, side);
    placeDial();
}

void ZoomView::setView(double scale, QPointF offset)
{
    m_scale = scale;
    m_offset = offset;
    // While moving, the live dial stays where the snapshot was taken and only the scaled picture
    // is repainted.
    if (m_moving)
        update();
    else
        placeDial();
}

void ZoomView::setMoving(bool moving)
{
    // Repeated calls with the same state do nothing, and no snapshot is taken of a lent dial.
    if (moving == m_moving || !holdsDial()) return;
    if (moving) {
        // The picture is taken at the dial's present size; scaled up while moving it is soft, which the eye
        // forgives in motion, and the live dial comes back crisp at rest. Only the dial is drawn into it, not
        // the background behind it, so nothing but the disc moves.
        const double dpr = m_dial->devicePixelRatioF();
        m_picture = QPixmap((QSizeF(m_dial->size()) * dpr).toSize());
        m_picture.setDevicePixelRatio(dpr);
        m_picture.fill(Qt::transparent);
        const std::optional<ThemeColor> ground = m_dial->ground();
        // The ground is removed just for the render and then restored, so the picture's background
        // stays transparent.
        m_dial->setGround(std::nullopt);
        m_dial->render(&m_picture, QPoint(), QRegion(), QWidget::DrawChildren);
        m_dial->setGround(ground);
        m_dial->setSuspended(true);
    } else {
        m_picture = QPixmap();
        // The dial is placed before it is resumed, so it comes back at its resting square.
        placeDial();
        m_dial->setSuspended(false);
    }
    m_moving = moving;
    update();
}

QRectF ZoomView::dialRect() const
{
    // For example, a 400×400 view with side 300, scale 2 and offset (10,0) has its centre at
    // (210,200) and gives the rect (-90,-100,600,600).
    const QPointF centre = QRectF(rect()).center() + m_offset;
    const double side = m_side * m_scale;
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

void ZoomView::placeDial()
{
    if (!holdsDial()) return;
    m_dial->setGeometry(dialRect().toAlignedRect());
}

void ZoomView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeDial();
}

void ZoomView::paintEvent(QPaintEvent*)
{
    if (!m_moving || m_picture.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture was taken of the dial widget's whole rectangle; map that onto where it is drawn now.
    const QRectF source(QPointF(), QSizeF(m_picture.size()) / m_picture.devicePixelRatio());
    const QRectF was = m_dial->geometry();
    // k is the current square over the geometry at snapshot time: 600 / 300 gives 2, and the
    // picture is drawn at twice its size about the new centre.
    const double k = m_side > 0 && was.width() > 0 ? dialRect().width() / was.width() : 1;
    const QPointF centre = dialRect().center();
    const QRectF target(centre.x() - source.width() * k / 2, centre.y() - source.height() * k / 2,
                        source.width() * k, source.height() * k);
    p.drawPixmap(target, m_picture, QRectF(QPointF(), QSizeF(m_picture.size())));
}

ViewZoom::ViewZoom(const Clock& clock, ZoomView* view, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_view(view)
    , m_scale(new AnimatedValue(1, this))
    , m_offX(new AnimatedValue(0, this))
    , m_offY(new AnimatedValue(0, this))
    , m_release(clock.createTimer())
{
    // Finished is connected as well as changed, so the end of an animation clears the moving
    // state.
    for (AnimatedValue* v : {m_scale, m_offX, m_offY}) {
        connect(v, &AnimatedValue::changed, this, &ViewZoom::apply);
        connect(v, &AnimatedValue::finished, this, &ViewZoom::apply);
    }
}

ViewZoom::~ViewZoom() = default;

double ViewZoom::scale() const
{
    return m_scale->value();
}

QPointF ViewZoom::offset() const
{
    return {m_offX->value(), m_offY->value()};
}

GestureList ViewZoom::gestures()
{
    return Simultaneous(Pinch()
                            .enabled(m_enabled)
                            .onStart([this] { pinchStart(); })
                            .onUpdate([this](const GestureEvent& e) { pinchUpdate(e); })
                            .onEnd([this] { pinchEnd(); })
                            .onFinalize([this] { finalize(); }),
                        Pan()
                            .enabled(m_enabled)
                            .onStart([this] { panStart(); })
                            .onUpdate([this](const GestureEvent& e) { panUpdate(e); })
                            .onEnd([this] { panEnd(); })
                            .onFinalize([this] { finalize(); }),
                        Tap().numberOfTaps(2).enabled(m_enabled).onEnd([this] { reset(); }));
}

void ViewZoom::setEnabled(bool on)
{
    m_enabled = on;
}

void ViewZoom::setGestureActive(bool active)
{
    if (active == m_gestureActive) return;
    m_gestureActive = active;
    emit gestureActiveChanged(active);
}

void ViewZoom::pinchStart()
{
    // This stops a pending release, so the active flag does not drop in the middle of a new
    // gesture.
    m_release->stop();
    m_pinching = true;
    setGestureActive(true);
    m_baseOffset = offset();
    apply();
}

void ViewZoom::pinchUpdate(const GestureEvent& e)
{
    const double s = std::clamp(m_baseScale * e.scale, kMinLive, kMaxLive);
    // About the fingers' (or the pointer's) point: what lies under it stays under it.
    const QPointF c = QRectF(m_view->rect()).center();
    // Scaling keeps the focal point fixed. With the focus 100 px right of the centre, a base
    // offset of 0, a base scale of 1 and a new scale of 2, the offset is 100 − 2×100 = −100.
    const QPointF o = e.focalPoint - c - (s / m_baseScale) * (e.focalPoint - c - m_baseOffset);
    m_scale->setValue(s);
    m_offX->setValue(o.x());
    m_offY->setValue(o.y());
}

void ViewZoom::pinchEnd()
{
    m_pinching = false;
    // The resting range is applied only on release, so a pinch past it springs back.
    const double s = std::clamp(m_scale->value(), kMinRest, kMaxRest);
    settleTo(s, clampOffset(offset(), s), kSettleMs);
}

void ViewZoom::panStart()
{
    m_release->stop();
    m_panning = true;
    setGestureActive(true);
    m_baseOffset = offset();
    apply();
}

void ViewZoom::panUpdate(const GestureEvent& e)
{
    m_offX->setValue(m_baseOffset.x() + e.translationX);
    m_offY->setValue(m_baseOffset.y() + e.translationY);
}

void ViewZoom::panEnd()
{
    m_panning = false;
    settleTo(m_scale->value(), clampOffset(offset(), m_scale->value()), kSettleMs);
}

void ViewZoom::finalize()
{
    // The active flag stays set for kReleaseMs after the gesture ends; a new start within that
    // time cancels the clear.
    m_release->start(kReleaseMs, [this] { setGestureActive(false); });
}

void ViewZoom::reset()
{
    settleTo(1, {}, kResetMs);
}

void ViewZoom::step(int direction)
{
    // Steps go from the last target, not from the animating value, so quick presses compound. The
    // offset scales with the scale, which keeps the same point centred.
    const double s =
        std::clamp(direction > 0 ? m_baseScale * kKeyStep : m_baseScale / kKeyStep, kMinRest, kMaxRest);
    settleTo(s, clampOffset(m_baseOffset * (s / m_baseScale), s), kSettleMs);
}

void ViewZoom::settleTo(double s, QPointF o, int ms)
{
    // The target becomes the base for the next pinch or step.
    m_baseScale = s;
    m_baseOffset = o;
    m_scale->animateTo(s, ms);
    m_offX->animateTo(o.x(), ms);
    m_offY->animateTo(o.y(), ms);
    // Already at rest there (a pinch released at a resting scale): nothing will animate, so the live dial
    // comes back now.
    apply();
}

QPointF ViewZoom::clampOffset(QPointF o, double s) const
{
    // The limit is half the growth. For dialSize 300 at s = 2 it is 150; at s ≤ 1 it is 0, so the
    // dial recentres.
    const double limit = std::max(0.0, m_view->dialSize() * (s - 1) / 2);
    return {std::clamp(o.x(), -limit, limit), std::clamp(o.y(), -limit, limit)};
}

void ViewZoom::apply()
{
    // The view is moving while any gesture or animation is running.
    const bool animating = m_scale->isAnimating() || m_offX->isAnimating() || m_offY->isAnimating();
    m_view->setMoving(m_pinching || m_panning || animating);
    m_view->setView(m_scale->value(), offset());
}

} // namespace hl
