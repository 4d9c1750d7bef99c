#pragma once

#include <QPointF>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace hl {

enum class GestureKind { Pan, Pinch, Tap };

/// What a gesture's update reports. A pan fills the translation, a pinch the scale and focal point; the
/// fields of the other kind keep their defaults.
struct GestureEvent {
    /// Pan: px from where the press started (see GestureRecognizer for where that is).
    double translationX = 0;
    double translationY = 0;
    /// Pinch: current distance between the two pointers ÷ their distance when the pinch began; always > 0.
    double scale = 1;
    /// Pinch: the midpoint of the two pointers when the pinch began (the cursor for a trackpad pinch or
    /// Ctrl+wheel), in the host's coordinates. It stays put while the pinch runs, so zoom is about one point.
    QPointF focalPoint;
};

using GestureCallback = std::function<void()>;
using GestureUpdateCallback = std::function<void(const GestureEvent&)>;

/// One gesture a GestureArea listens for, built by Pan(), Pinch() or Tap() and configured by chained setters:
///     Pan().onStart([&] { … }).onUpdate([&](const GestureEvent& e) { … })
/// Each setter replaces the field's earlier value and returns the same gesture (a reference to it on an
/// lvalue, the gesture moved out on a temporary, so a chain never dangles). A GestureSpec is a plain value:
/// a host holds copies, so a change takes effect when the gesture is handed over again
/// (GestureArea::setGestures).
class GestureSpec {
public:
    struct Callbacks {
        GestureCallback begin;
        GestureCallback start;
        GestureUpdateCallback update;
        GestureCallback end;
        GestureCallback finalize;
    };

    explicit GestureSpec(GestureKind kind)
        : m_kind(kind)
    {
    }

    GestureKind kind() const { return m_kind; }
    /// A disabled gesture receives no callbacks at all; it is still part of its list.
    bool isEnabled() const { return m_enabled; }
    /// Tap only: how many quick taps make the gesture, 1 by default. One tap never fires (single taps are
    /// left to the wrapped widget's own press handling), so only 2 or more is useful.
    int taps() const { return m_taps; }
    const Callbacks& callbacks() const { return m_callbacks; }

    GestureSpec& enabled(bool on) &
    {
        m_enabled = on;
        return *this;
    }
    GestureSpec enabled(bool on) && { return std::move(enabled(on)); }
    GestureSpec& numberOfTaps(int count) &
    {
        m_taps = count;
        return *this;
    }
    GestureSpec numberOfTaps(int count) && { return std::move(numberOfTaps(count)); }
    /// Accepted for symmetry with touch toolkits; the pinch always measures between two pointers.
    GestureSpec& averageTouches(bool) & { return *this; }
    GestureSpec averageTouches(bool on) && { return std::move(averageTouches(on)); }

    /// Pan and pinch: the gesture was recognised. No payload.
    GestureSpec& onBegin(GestureCallback callback) &
    {
        m_callbacks.begin = std::move(callback);
        return *this;
    }
    GestureSpec onBegin(GestureCallback callback) && { return std::move(onBegin(std::move(callback))); }
    /// Pan and pinch: right after onBegin. No payload.
    GestureSpec& onStart(GestureCallback callback) &
    {
        m_callbacks.start = std::move(callback);
        return *this;
    }
    GestureSpec onStart(GestureCallback callback) && { return std::move(onStart(std::move(callback))); }
    /// Pan and pinch: the pointers moved; see GestureEvent.
    GestureSpec& onUpdate(GestureUpdateCallback callback) &
    {
        m_callbacks.update = std::move(callback);
        return *this;
    }
    GestureSpec onUpdate(GestureUpdateCallback callback) &&
    {
        return std::move(onUpdate(std::move(callback)));
    }
    /// Pan and pinch: the gesture is over. Tap: the taps were counted.
    GestureSpec& onEnd(GestureCallback callback) &
    {
        m_callbacks.end = std::move(callback);
        return *this;
    }
    GestureSpec onEnd(GestureCallback callback) && { return std::move(onEnd(std::move(callback))); }
    /// Right after onEnd.
    GestureSpec& onFinalize(GestureCallback callback) &
    {
        m_callbacks.finalize = std::move(callback);
        return *this;
    }
    GestureSpec onFinalize(GestureCallback callback) && { return std::move(onFinalize(std::move(callback))); }

private:
    GestureKind m_kind;
    bool m_enabled = true;
    int m_taps = 1;
    Callbacks m_callbacks;
};

inline GestureSpec Pan()
{
    return GestureSpec(GestureKind::Pan);
}
inline GestureSpec Pinch()
{
    return GestureSpec(GestureKind::Pinch);
}
inline GestureSpec Tap()
{
    return GestureSpec(GestureKind::Tap);
}

/// The gestures one host listens for, in the order their callbacks are called. The gestures of a list always
/// run side by side; none has priority over another.
using GestureList = std::vector<GestureSpec>;

namespace detail {

inline void appendGestures(GestureList& list, const GestureSpec& spec)
{
    list.push_back(spec);
}
inline void appendGestures(GestureList& list, const GestureList& gestures)
{
    list.insert(list.end(), gestures.begin(), gestures.end());
}
/// An empty optional is how a caller leaves a gesture out conditionally; it adds nothing.
inline void appendGestures(GestureList& list, const std::optional<GestureSpec>& spec)
{
    if (spec) list.push_back(*spec);
}

template <typename... Parts> GestureList flattenGestures(const Parts&... parts)
{
    GestureList list;
    (appendGestures(list, parts), ...);
    return list;
}

} // namespace detail

/// Combine specs, lists and optional specs into one flat list in argument order. The three names give the
/// same result: gestures of a list never exclude each other.
template <typename... Parts> GestureList Simultaneous(const Parts&... parts)
{
    return detail::flattenGestures(parts...);
}
template <typename... Parts> GestureList Race(const Parts&... parts)
{
    return detail::flattenGestures(parts...);
}
template <typename... Parts> GestureList Exclusive(const Parts&... parts)
{
    return detail::flattenGestures(parts...);
}

/// Turns pointer events into the callbacks of a GestureList. A plain object with no clock or timer of its
/// own: the host passes each event with the monotonic time in ms and the position in its own coordinates.
///
/// Rules:
/// - A pointer that goes down alone starts a press. Once it has moved more than kSlopPx from where the press
///   started, a pan begins (onBegin, onStart) if the list has an enabled pan gesture, and every move after
///   that, the first included, updates it with the full translation from the press's start point.
/// - A press is a tap when its pointer goes up less than kTapMaxMs after it went down and it never moved
///   kSlopPx or more (so exactly kSlopPx is neither a tap nor a pan). Taps less than kTapSeriesMs apart (up
///   to up) count as one series; a tap gesture fires (onEnd, onFinalize) when the series reaches exactly
///   its `taps`, and never for `taps` = 1. A press that is not a tap (a drag, a long hold, a pinch, a
///   cancel) breaks the series.
/// - A second pointer ends a running pan (onEnd, onFinalize) and begins a pinch at once (onBegin, onStart);
///   moves of either pointer update it. Such a press never counts as a tap.
/// - Third and later pointers are remembered but ignored: the pinch follows the first two pointers still
///   down. When one of those two goes up while two or more remain, the pinch ends and a new one begins
///   between the first two that remain, measured from their distance at that moment, so the scale never
///   jumps; a third pointer going up changes nothing.
/// - A pointer left alone after a pinch starts a fresh press where it stands: a pan needs it to move more
///   than kSlopPx from there, begins with its own onBegin and onStart, and measures from there. That press
///   is never a tap.
/// - cancel() ends gestures the way up() does but never counts a tap.
/// - An external zoom (a trackpad pinch or Ctrl+wheel, which report a scale rather than two pointers) drives
///   the pinch gestures too: zoomBegin, zoomUpdate, zoomEnd. It is ignored while a two-pointer pinch runs,
///   and a two-pointer pinch that begins ends it first.
/// - A disabled gesture receives nothing. A gesture enabled while its pan or pinch runs joins at the next
///   update, receiving onBegin and onStart first, so every gesture sees begin → start → updates → end →
///   finalize in order; one disabled while it runs receives nothing more of that pan or pinch.
///
/// Callbacks may call setGestures(); they must not destroy the recogniser (a host that wants to go away
/// from a callback should use deleteLater).
class GestureRecognizer {
public:
    using PointerId = qint64;

    static constexpr double kSlopPx = 6;
    static constexpr qint64 kTapMaxMs = 250;
    static constexpr qint64 kTapSeriesMs = 300;

    explicit GestureRecognizer(GestureList gestures = {});

    /// Replaces the gestures; pointers and any running pan or pinch carry on. Gestures keep their place in
    /// the list, so a gesture at the same index and of the same kind counts as the same gesture.
    void setGestures(GestureList gestures);
    const GestureList& gestures() const { return *m_gestures; }

    /// A pointer went down. A pointer id already down is ignored.
    void down(PointerId id, QPointF pos, qint64 nowMs);
    /// A pointer moved. An id that is not down is ignored.
    void move(PointerId id, QPointF pos, qint64 nowMs);
    /// A pointer went up at `pos`; a position different from its last one counts as a final move first.
    void up(PointerId id, QPointF pos, qint64 nowMs);
    /// The system took the pointer away: like up() without the final move and without counting a tap.
    void cancel(PointerId id, qint64 nowMs);
    /// Cancels every pointer and any external zoom (the host was hidden or lost its input).
    void cancelAll(qint64 nowMs);

    /// An external zoom about `focalPoint` begins. Returns false, and changes nothing, while a two-pointer
    /// pinch or another zoom runs.
    bool zoomBegin(QPointF focalPoint);
    /// The external zoom's scale since its beginning (> 0).
    void zoomUpdate(double scale);
    void zoomEnd();

    bool isPanning() const { return m_panning; }
    /// A pinch runs, from two pointers or from an external zoom.
    bool isPinching() const { return m_pinching || m_zooming; }
    /// The pointers belong to a pan or a two-pointer pinch: the host should take them away from whatever
    /// else was following them (capture), so that a drag never also clicks.
    bool isCapturing() const { return m_panning || m_pinching; }
    int pointerCount() const { return static_cast<int>(m_pointers.size()); }

private:
    struct Pointer {
        PointerId id;
        QPointF pos;
    };

    void release(PointerId id, qint64 nowMs, bool countsAsTap);
    void beginPinch();
    void endKind(GestureKind kind);
    void beginKind(GestureKind kind);
    void updateKind(GestureKind kind, const GestureEvent& event);
    void countTap(qint64 nowMs);
    void resetPress(QPointF at, qint64 nowMs, bool mayTap);
    bool hasKind(GestureKind kind, bool enabledOnly) const;
    double pinchDistance() const;

    /// Shared so that a callback replacing the list cannot pull it from under the loop that called it.
    std::shared_ptr<const GestureList> m_gestures = std::make_shared<const GestureList>();
    /// Per index of the list: the gesture has received onBegin of the pan or pinch that runs now.
    std::vector<bool> m_began;

    /// In the order the pointers went down.
    std::vector<Pointer> m_pointers;
    std::optional<QPointF> m_startPoint;
    double m_farthestMove = 0;
    qint64 m_downMs = 0;
    /// Cleared once a press involves a second pointer; such a press is never a tap.
    bool m_mayTap = false;
    bool m_panning = false;
    bool m_pinching = false;
    double m_pinchStartDistance = 1;
    QPointF m_pinchFocalPoint;
    bool m_zooming = false;
    QPointF m_zoomFocalPoint;
    int m_tapCount = 0;
    std::optional<qint64> m_lastTapMs;
};

} // namespace hl
