#pragma once

#include "platform/clock.h"

#include <QDateTime>

namespace hl::test {

/// A clock that stands still until a test moves it.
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

    qint64 epochMs() const override { return m_epochMs; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void setEpochMs(qint64 ms) { m_epochMs = ms; }
    void setLocal(const QDateTime& local) { m_epochMs = local.toMSecsSinceEpoch(); }
    void advance(qint64 ms)
    {
        m_epochMs += ms;
        m_monotonicMs += ms;
    }

private:
    qint64 m_epochMs;
    qint64 m_monotonicMs = 0;
};

} // namespace hl::test
