#include "platform/second_ticker.h"

#include "platform/clock.h"

namespace hl {

int msUntilNextWholeSecond(qint64 epochMs)
{
    // Floor modulo so that moments before 1970 align the same way; the result is 1..1000, never 0, so an
    // exact whole second waits for the next one rather than firing twice for the same second.
    const qint64 into = ((epochMs % 1000) + 1000) % 1000;
    return static_cast<int>(1000 - into);
}

TickSubscription& TickSubscription::operator=(TickSubscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_ticker = std::exchange(other.m_ticker, {});
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void TickSubscription::reset()
{
    if (const std::shared_ptr<SecondTicker*> ticker = std::exchange(m_ticker, {}).lock())
        (*ticker)->unsubscribe(m_id);
}

SecondTicker::SecondTicker(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_align.setSingleShot(true);
    m_align.setTimerType(Qt::PreciseTimer);
    m_second.setTimerType(Qt::PreciseTimer);
    m_second.setInterval(1000);
    connect(&m_align, &QTimer::timeout, this, &SecondTicker::onAligned);
    connect(&m_second, &QTimer::timeout, this, &SecondTicker::handleSecondTimer);
}

SecondTicker::~SecondTicker() = default;

TickSubscription SecondTicker::subscribeTick(std::function<void()> callback)
{
    const std::uint64_t id = m_nextId++;
    m_subscribers.push_back({id, std::move(callback)});
    if (state() == State::Idle) start();
    return TickSubscription(m_self, id);
}

void SecondTicker::unsubscribe(std::uint64_t id)
{
    std::erase_if(m_subscribers, [id](const Subscriber& s) { return s.id == id; });
    if (m_subscribers.empty()) stop();
}

SecondTicker::State SecondTicker::state() const
{
    if (m_align.isActive()) return State::Aligning;
    if (m_second.isActive()) return State::Running;
    return State::Idle;
}

void SecondTicker::start()
{
    m_second.stop();
    m_align.start(msUntilNextWholeSecond(m_clock.epochMs()));
}

void SecondTicker::stop()
{
    m_align.stop();
    m_second.stop();
}

void SecondTicker::onAligned()
{
    m_second.start();
    fireTick();
}

void SecondTicker::handleSecondTimer()
{
    const qint64 into = ((m_clock.epochMs() % 1000) + 1000) % 1000;
    const bool offBeat = into > kRealignToleranceMs && into < 1000 - kRealignToleranceMs;
    if (offBeat && !m_subscribers.empty()) {
        // The wall clock moved under the timer (set by hand, NTP step, resume from sleep): show the current
        // time now and land the next tick on a whole second again.
        fireTick();
        if (!m_subscribers.empty()) start();
        return;
    }
    fireTick();
}

void SecondTicker::fireTick()
{
    // Iterate over a snapshot of ids: a subscriber may unsubscribe itself or others while being called.
    std::vector<std::uint64_t> ids;
    ids.reserve(m_subscribers.size());
    for (const Subscriber& s : m_subscribers)
        ids.push_back(s.id);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(m_subscribers.begin(), m_subscribers.end(),
                               [id](const Subscriber& s) { return s.id == id; });
        if (it == m_subscribers.end()) continue;
        std::function<void()> callback = it->callback;
        try {
            callback();
        } catch (...) {
            // A failing view must not stop the clock for the others.
        }
    }
}

} // namespace hl
