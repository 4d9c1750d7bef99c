#include "ui/gesture.h"

#include <QLineF>

#include <algorithm>

namespace hl {

GestureRecognizer::GestureRecognizer(GestureList gestures)
{
    setGestures(std::move(gestures));
}

void GestureRecognizer::setGestures(GestureList gestures)
{
    auto next = std::make_shared<const GestureList>(std::move(gestures));
    // A host that re-sends its list to flip an enabled flag mid-drag must not see its other gestures begin a
    // second time; the same place and kind is the same gesture.
    std::vector<bool> began(next->size(), false);
    const std::size_t kept = std::min(next->size(), m_gestures->size());
    for (std::size_t i = 0; i < kept; ++i)
        began[i] = m_began[i] && (*next)[i].kind() == (*m_gestures)[i].kind();
    m_gestures = std::move(next);
    m_began = std::move(began);
}

void GestureRecognizer::down(PointerId id, QPointF pos, qint64 nowMs)
{
    const bool known =
        std::any_of(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (known) return;
    m_pointers.push_back({id, pos});
    if (m_pointers.size() == 1) {
        resetPress(pos, nowMs, true);
    } else if (m_pointers.size() == 2) {
        m_mayTap = false;
        // One gesture at a time on one press: the drag hands over to the pinch rather than freezing under it.
        if (m_panning) {
            m_panning = false;
            endKind(GestureKind::Pan);
        }
        zoomEnd();
        beginPinch();
    }
}

void GestureRecognizer::move(PointerId id, QPointF pos, qint64 /*nowMs*/)
{
    const auto it =
        std::find_if(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) return;
    const auto index = it - m_pointers.begin();
    it->pos = pos;

    if (m_pointers.size() >= 2) {
        // Only the first two pointers carry the pinch; a resting palm or third finger must not disturb it.
        if (index < 2 && m_pinching) {
            GestureEvent event;
            event.scale = pinchDistance() / m_pinchStartDistance;
            event.focalPoint = m_pinchFocalPoint;
            updateKind(GestureKind::Pinch, event);
        }
        return;
    }
    if (!m_startPoint) return;

    const QPointF delta = pos - *m_startPoint;
    const double distance = QLineF(*m_startPoint, pos).length();
    m_farthestMove = std::max(m_farthestMove, distance);
    if (!m_panning && distance > kSlopPx && hasKind(GestureKind::Pan, true)) {
        m_panning = true;
        beginKind(GestureKind::Pan);
    }
    if (m_panning) {
        GestureEvent event;
        event.translationX = delta.x();
        event.translationY = delta.y();
        updateKind(GestureKind::Pan, event);
    }
}

void GestureRecognizer::up(PointerId id, QPointF pos, qint64 nowMs)
{
    const auto it =
        std::find_if(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) return;
    // A release reported without the move that led to it (a synthetic event, a coalesced one) still
    // travelled: it must not pass for a tap, and a drag should end where the pointer did.
    if (it->pos != pos) move(id, pos, nowMs);
    release(id, nowMs, true);
}

void GestureRecognizer::cancel(PointerId id, qint64 nowMs)
{
    release(id, nowMs, false);
}

void GestureRecognizer::cancelAll(qint64 nowMs)
{
    zoomEnd();
    // Last first: the extra pointers go silently, so the pinch ends once instead of restarting on them.
    while (!m_pointers.empty())
        release(m_pointers.back().id, nowMs, false);
}

bool GestureRecognizer::zoomBegin(QPointF focalPoint)
{
    if (m_pinching || m_zooming) return false;
    m_zooming = true;
    m_zoomFocalPoint = focalPoint;
    beginKind(GestureKind::Pinch);
    return true;
}

void GestureRecognizer::zoomUpdate(double scale)
{
    if (!m_zooming) return;
    GestureEvent event;
    event.scale = scale;
    event.focalPoint = m_zoomFocalPoint;
    updateKind(GestureKind::Pinch, event);
}

void GestureRecognizer::zoomEnd()
{
    if (!m_zooming) return;
    m_zooming = false;
    endKind(GestureKind::Pinch);
}

void GestureRecognizer::release(PointerId id, qint64 nowMs, bool countsAsTap)
{
    const auto it =
        std::find_if(m_pointers.begin(), m_pointers.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == m_pointers.end()) return;
    const auto index = it - m_pointers.begin();
    const std::size_t before = m_pointers.size();
    m_pointers.erase(it);

    if (before >= 2) {
        if (index >= 2) return; // an ignored extra pointer
        m_pinching = false;
        endKind(GestureKind::Pinch);
        if (m_pointers.size() >= 2) {
            // Measured afresh between the pair that remains, so the scale carries on from 1 instead of
            // jumping to the ratio of two unrelated distances.
            beginPinch();
        } else {
            // The finger left behind starts over where it is: a later drag is a pan of its own, not a jump
            // by the distance travelled during the pinch.
            resetPress(m_pointers.front().pos, nowMs, false);
        }
        return;
    }

    if (m_panning) {
        m_panning = false;
        endKind(GestureKind::Pan);
    }
    const bool tapped = countsAsTap && m_mayTap && nowMs - m_downMs < kTapMaxMs && m_farthestMove < kSlopPx;
    if (!tapped) {
        m_tapCount = 0;
        m_lastTapMs.reset();
    } else if (hasKind(GestureKind::Tap, false)) {
        countTap(nowMs);
    }
    m_startPoint.reset();
}

void GestureRecognizer::beginPinch()
{
    const double distance = pinchDistance();
    m_pinchStartDistance = distance > 0 ? distance : 1;
    m_pinchFocalPoint = (m_pointers[0].pos + m_pointers[1].pos) / 2;
    m_pinching = true;
    beginKind(GestureKind::Pinch);
}

void GestureRecognizer::countTap(qint64 nowMs)
{
    m_tapCount = m_lastTapMs && nowMs - *m_lastTapMs < kTapSeriesMs ? m_tapCount + 1 : 1;
    m_lastTapMs = nowMs;
    const std::shared_ptr<const GestureList> list = m_gestures;
    std::vector<const GestureSpec*> due;
    for (const GestureSpec& g : *list) {
        if (g.kind() == GestureKind::Tap && g.isEnabled() && g.taps() >= 2 && g.taps() == m_tapCount)
            due.push_back(&g);
    }
    for (const GestureSpec* g : due)
        if (g->callbacks().end) g->callbacks().end();
    for (const GestureSpec* g : due)
        if (g->callbacks().finalize) g->callbacks().finalize();
}

void GestureRecognizer::beginKind(GestureKind kind)
{
    const std::shared_ptr<const GestureList> list = m_gestures;
    std::vector<const GestureSpec*> joined;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const GestureSpec& g = (*list)[i];
        if (g.kind() != kind || !g.isEnabled()) continue;
        m_began[i] = true;
        joined.push_back(&g);
    }
    for (const GestureSpec* g : joined)
        if (g->callbacks().begin) g->callbacks().begin();
    for (const GestureSpec* g : joined)
        if (g->callbacks().start) g->callbacks().start();
}

void GestureRecognizer::updateKind(GestureKind kind, const GestureEvent& event)
{
    const std::shared_ptr<const GestureList> list = m_gestures;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const GestureSpec& g = (*list)[i];
        if (g.kind() != kind || !g.isEnabled()) continue;
        // Once a callback has replaced the list, this snapshot's flags are gone; its gestures have begun.
        const bool current = list == m_gestures;
        if (current && !m_began[i]) {
            m_began[i] = true;
            if (g.callbacks().begin) g.callbacks().begin();
            if (g.callbacks().start) g.callbacks().start();
        }
        if (g.callbacks().update) g.callbacks().update(event);
    }
}

void GestureRecognizer::endKind(GestureKind kind)
{
    const std::shared_ptr<const GestureList> list = m_gestures;
    std::vector<const GestureSpec*> joined;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const GestureSpec& g = (*list)[i];
        if (g.kind() != kind) continue;
        if (g.isEnabled() && m_began[i]) joined.push_back(&g);
        m_began[i] = false;
    }
    for (const GestureSpec* g : joined)
        if (g->callbacks().end) g->callbacks().end();
    for (const GestureSpec* g : joined)
        if (g->callbacks().finalize) g->callbacks().finalize();
}

void GestureRecognizer::resetPress(QPointF at, qint64 nowMs, bool mayTap)
{
    m_startPoint = at;
    m_farthestMove = 0;
    m_downMs = nowMs;
    m_mayTap = mayTap;
}

bool GestureRecognizer::hasKind(GestureKind kind, bool enabledOnly) const
{
    return std::any_of(m_gestures->begin(), m_gestures->end(), [&](const GestureSpec& g) {
        return g.kind() == kind && (g.isEnabled() || !enabledOnly);
    });
}

double GestureRecognizer::pinchDistance() const
{
    return QLineF(m_pointers[0].pos, m_pointers[1].pos).length();
}

} // namespace hl
