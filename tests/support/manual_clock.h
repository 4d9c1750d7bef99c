#pragma once

#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hl::test {

/// A clock that stands still until a test moves it. Its timers fire while `advance` moves time past their
/// deadlines, in deadline order (equal deadlines in the order they were started), each with the clock reading
/// exactly its deadline; so a test steps through any sequence of delays without waiting.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 epochMs = 0)
        : m_epochMs(epochMs)
    {
    }
    /// Local civil time, read in the test's time zone.
    explicit ManualClock(const QDateTime& local)
        : m_epochMs(local.toMSecsSinceEpoch())
    {
    }
    ~ManualClock() override
    {
        for (const auto& t : *m_timers)
            t->m_clock = nullptr;
    }

    qint64 epochMs() const override { return m_epochMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    std::unique_ptr<Timer> createTimer() const override
    {
        auto timer = std::make_unique<ManualTimer>(const_cast<ManualClock*>(this));
        m_timers->push_back(timer.get());
        return timer;
    }

    /// Sets the wall clock alone, as a user or NTP would: monotonic time and timers do not move.
    void setEpochMs(qint64 ms) { m_epochMs = ms; }
    void setLocal(const QDateTime& local) { m_epochMs = local.toMSecsSinceEpoch(); }
    /// Moves both clocks on by `ms`, firing every timer that falls due on the way.
    void advance(qint64 ms)
    {
        const qint64 end = m_monotonicMs + std::max<qint64>(ms, 0);
        while (ManualTimer* next = nextDue(end)) {
            moveTo(next->m_deadline);
            next->fire();
        }
        moveTo(end);
    }
    /// How many timers are counting down.
    int activeTimers() const
    {
        return static_cast<int>(std::count_if(m_timers->begin(), m_timers->end(),
                                              [](const ManualTimer* t) { return t->isActive(); }));
    }

private:
    class ManualTimer final : public Timer {
    public:
        explicit ManualTimer(ManualClock* clock)
            : m_clock(clock)
        {
        }
        ~ManualTimer() override
        {
            if (m_clock) std::erase(*m_clock->m_timers, this);
        }
        void start(qint64 ms, std::function<void()> callback) override
        {
            if (!m_clock) return;
            m_callback = std::move(callback);
            m_deadline = m_clock->m_monotonicMs + std::max<qint64>(ms, 0);
            m_sequence = m_clock->m_nextSequence++;
            m_active = true;
        }
        void stop() override
        {
            m_active = false;
            m_callback = nullptr;
        }
        bool isActive() const override { return m_active; }
        void fire()
        {
            m_active = false;
            std::function<void()> callback = std::move(m_callback);
            m_callback = nullptr;
            if (callback) callback();
        }

        ManualClock* m_clock;
        std::function<void()> m_callback;
        qint64 m_deadline = 0;
        std::uint64_t m_sequence = 0;
        bool m_active = false;
    };

    ManualTimer* nextDue(qint64 end) const
    {
        ManualTimer* best = nullptr;
        for (ManualTimer* t : *m_timers) {
            if (!t->m_active || t->m_deadline > end) continue;
            if (!best || t->m_deadline < best->m_deadline ||
                (t->m_deadline == best->m_deadline && t->m_sequence < best->m_sequence))
                best = t;
        }
        return best;
    }
    void moveTo(qint64 monotonic)
    {
        if (monotonic <= m_monotonicMs) return;
        m_epochMs += monotonic - m_monotonicMs;
        m_monotonicMs = monotonic;
    }

    qint64 m_epochMs;
    qint64 m_monotonicMs = 0;
    std::uint64_t m_nextSequence = 0;
    std::unique_ptr<std::vector<ManualTimer*>> m_timers = std::make_unique<std::vector<ManualTimer*>>();
};

} // namespace hl::test
