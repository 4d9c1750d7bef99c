#pragma once

#include "ui/gesture.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <memory>

namespace hl {

class AnimatedValue;
class Clock;
class DialWidget;
class Timer;

/// The stage's view of the dial: the live dial, `dialSize` square, centred, moved by the view offset and
/// scaled by the view scale about its centre.
///
/// While the view moves (a pinch, a drag, a settling or reset animation) it draws a picture of the dial taken
/// when the motion began, transformed, instead of the dial itself: one image copy per frame rather than a
/// full dial at a new size. The dial stays where it was, drawing nothing meanwhile, so it keeps the pointer's
/// press, its place among the controls and its voice for screen readers. Once the view rests, the live dial
/// takes over again at its new size, crisp. The picture is only the dial: transparent around its disc.
class ZoomView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomView)

public:
    ZoomView(DialWidget* dial, QWidget* parent = nullptr);

    DialWidget* dial() const { return m_dial; }
    /// Whether the dial is here; desk mode lends it to a window of its own, and nothing here moves it then.
    bool holdsDial() const;
    /// Puts a lent dial back in its place.
    void takeBackDial();
    void setDialSize(int side);
    int dialSize() const { return m_side; }
    void setView(double scale, QPointF offset);
    /// Switches between the live dial and the picture of it.
    void setMoving(bool moving);
    bool isMoving() const { return m_moving; }
    /// The picture drawn while moving; null at rest.
    const QPixmap& picture() const { return m_picture; }
    /// Where the dial is drawn now, in this widget.
    QRectF dialRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDial();

    DialWidget* m_dial;
    int m_side = 0;
    double m_scale = 1;
    QPointF m_offset;
    bool m_moving = false;
    QPixmap m_picture;
};

/// The view zoom of the main screen: pinch, drag and double tap on the stage, with their limits, settling and
/// resets, and the gesture-active flag that keeps a drag from also being a tap on the dial.
///
/// Pinch: the scale follows base × factor within 0.7–4.6 (zooming about the fingers or the pointer); at the
/// end it settles within 1–4 and the offsets within ± dialSize × (scale − 1) ÷ 2, over 180 ms. Drag: the
/// offsets follow unclamped and settle the same way. Double tap and reset: back to scale 1 and offset 0
/// over 300 ms. The flag holds from a gesture's start until 220 ms after it ends.
class ViewZoom final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewZoom)

public:
    ViewZoom(const Clock& clock, ZoomView* view, QObject* parent = nullptr);
    ~ViewZoom() override;

    /// The three gestures for the stage's GestureArea.
    GestureList gestures();
    /// Turns the gestures off (adjust mode) or on.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    bool isGestureActive() const { return m_gestureActive; }
    double scale() const;
    QPointF offset() const;
    double baseScale() const { return m_baseScale; }

    /// Back to scale 1 and no offset over 300 ms.
    void reset();
    /// The keyboard's zoom: one step in (+1) or out (−1), settled within the rest limits.
    void step(int direction);

    static constexpr double kMinRest = 1, kMaxRest = 4;
    static constexpr double kMinLive = 0.7, kMaxLive = 4.6;
    static constexpr int kSettleMs = 180;
    static constexpr int kResetMs = 300;
    static constexpr int kReleaseMs = 220;
    static constexpr double kKeyStep = 1.25;

signals:
    void gestureActiveChanged(bool active);

private:
    void pinchStart();
    void pinchUpdate(const GestureEvent& e);
    void pinchEnd();
    void panStart();
    void panUpdate(const GestureEvent& e);
    void panEnd();
    void finalize();
    void settleTo(double scale, QPointF offset, int ms);
    QPointF clampOffset(QPointF offset, double scale) const;
    void setGestureActive(bool active);
    void apply();

    const Clock& m_clock;
    ZoomView* m_view;
    AnimatedValue* m_scale;
    AnimatedValue* m_offX;
    AnimatedValue* m_offY;
    double m_baseScale = 1;
    QPointF m_baseOffset;
    bool m_enabled = true;
    bool m_gestureActive = false;
    bool m_pinching = false;
    bool m_panning = false;
    std::unique_ptr<Timer> m_release;
};

} // namespace hl
