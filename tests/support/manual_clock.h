#pragma once

#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace hl::test {

/// A clock that stands still until a test moves it. Its timers fire while `advance` moves time past their
/// deadlines, in deadline order (equal deadlines in the order they were started), each with the clock reading
/// exactly its deadline; so a test steps through any sequence of delays without waiting. Its wall alarms join
/// the same order at the monotonic moment the wall clock reaches theirs; setting the wall clock
/// (`setEpochMs`, `setLocal`) calls every started alarm at once, as the desktop's do when the system clock is
/// set.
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
        for (const auto& a : *m_alarms)
            a->m_clock = nullptr;
    }

    qint64 epochMs() const override { return m_epochMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }
    std::unique_ptr<Timer> createTimer() const override
    {
        auto timer = std::make_unique<ManualTimer>(const_cast<ManualClock*>(this));
        m_timers->push_back(timer.get());
        return timer;
    }
    std::unique_ptr<WallAlarm> createWallAlarm() const override
    {
        auto alarm = std::make_unique<ManualWallAlarm>(const_cast<ManualClock*>(this));
        m_alarms->push_back(alarm.get());
        return alarm;
    }

    /// Sets the wall clock alone, as a user or NTP would: monotonic time and timers do not move; every
    /// started wall alarm is called, in the order started, with the clock reading the new time.
    void setEpochMs(qint64 ms)
    {
        m_epochMs = ms;
        const std::uint64_t setAt = m_nextSequence;
        std::vector<ManualWallAlarm*> started;
        for (ManualWallAlarm* a : *m_alarms)
            if (a->m_active) started.push_back(a);
        std::ranges::sort(started, {}, &ManualWallAlarm::m_sequence);
        for (ManualWallAlarm* a : started)
            // An earlier callback may have stopped, destroyed or restarted a later alarm; one started after
            // the change waits for its moment.
            if (std::ranges::find(*m_alarms, a) != m_alarms->end() && a->m_active && a->m_sequence < setAt)
                a->fire();
    }
    void setLocal(const QDateTime& local) { setEpochMs(local.toMSecsSinceEpoch()); }
    /// Moves both clocks on by `ms`, firing every timer and wall alarm that falls due on the way.
    void advance(qint64 ms)
    {
        const qint64 end = m_monotonicMs + std::max<qint64>(ms, 0);
        while (Due next = nextDue(end)) {
            moveTo(next.monotonicMs);
            if (next.timer)
                next.timer->fire();
            else
                next.alarm->fire();
        }
        moveTo(end);
    }
    /// How many timers are counting down.
    int activeTimers() const
    {
        return static_cast<int>(std::count_if(m_timers->begin(), m_timers->end(),
                                              [](const ManualTimer* t) { return t->isActive(); }));
    }
    /// How many wall alarms are waiting.
    int activeWallAlarms() const
    {
        return static_cast<int>(std::count_if(m_alarms->begin(), m_alarms->end(),
                                              [](const ManualWallAlarm* a) { return a->isActive(); }));
    }

private:
    /// A timer (`kWall` false: started with a delay in ms) or a wall alarm (`kWall` true: started with a
    /// wall-clock moment); both wait in the clock's lists until it fires them.
    template <typename Base, bool kWall> class ManualWake final : public Base {
    public:
        explicit ManualWake(ManualClock* clock)
            : m_clock(clock)
        {
        }
        ~ManualWake() override
        {
            if (m_clock) std::erase(m_clock->list<ManualWake>(), this);
        }
        void start(qint64 when, std::function<void()> callback) override
        {
            if (!m_clock) return;
            m_callback = std::move(callback);
            m_at = kWall ? when : m_clock->m_monotonicMs + std::max<qint64>(when, 0);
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
        qint64 m_at = 0; ///< the monotonic deadline of a timer, the wall-clock moment of an alarm
        std::uint64_t m_sequence = 0;
        bool m_active = false;
    };
    using ManualTimer = ManualWake<Timer, false>;
    using ManualWallAlarm = ManualWake<WallAlarm, true>;

    template <typename Wake> std::vector<Wake*>& list()
    {
        if constexpr (std::is_same_v<Wake, ManualTimer>)
            return *m_timers;
        else
            return *m_alarms;
    }

    struct Due {
        ManualTimer* timer = nullptr;
        ManualWallAlarm* alarm = nullptr;
        qint64 monotonicMs = 0;
        std::uint64_t sequence = 0;
        explicit operator bool() const { return timer || alarm; }
    };

    Due nextDue(qint64 end) const
    {
        Due best;
        const auto consider = [&](Due d) {
            if (d.monotonicMs > end) return;
            if (!best || d.monotonicMs < best.monotonicMs ||
                (d.monotonicMs == best.monotonicMs && d.sequence < best.sequence))
                best = d;
        };
        for (ManualTimer* t : *m_timers)
            if (t->m_active) consider({.timer = t, .monotonicMs = t->m_at, .sequence = t->m_sequence});
        // Both clocks move together while advancing, so an alarm falls due when monotonic time has moved on
        // by what the wall clock still lacks (at once when it has passed).
        for (ManualWallAlarm* a : *m_alarms)
            if (a->m_active)
                consider({.alarm = a,
                          .monotonicMs = m_monotonicMs + std::max<qint64>(a->m_at - m_epochMs, 0),
                          .sequence = a->m_sequence});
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
    std::unique_ptr<std::vector<ManualWallAlarm*>> m_alarms =
        std::make_unique<std::vector<ManualWallAlarm*>>();
};

} // namespace hl::test
