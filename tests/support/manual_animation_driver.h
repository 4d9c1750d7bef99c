#pragma once

#include "support/manual_clock.h"

#include <QAbstractAnimation>
#include <QCoreApplication>

namespace hl::test {

/// Drives every Qt animation (QVariantAnimation and all built on it) from a ManualClock instead of the
/// display: installed for its own lifetime, it makes Qt's animation time the clock's monotonic time, and
/// frames happen only when a test calls advance(). One at a time per thread.
///
///     test::ManualClock clock;
///     test::ManualAnimationDriver frames(clock);
///     value.animateTo(100);
///     frames.advance(100); // one frame, 100 ms after the transition started
class ManualAnimationDriver final : public QAnimationDriver {
    Q_DISABLE_COPY_MOVE(ManualAnimationDriver)

public:
    explicit ManualAnimationDriver(ManualClock& clock)
        : m_clock(clock)
    {
        install();
    }
    ~ManualAnimationDriver() override
    {
        // Lets animations stopped during the test hand their timers back before the driver goes.
        runQueuedStarts();
        uninstall();
    }

    /// Milliseconds since Qt started this driver, on the test's clock.
    qint64 elapsed() const override { return isRunning() ? m_clock.monotonicMs() - m_startedAt : 0; }

    /// advance() without a duration shows a frame at the clock's present time.
    using QAnimationDriver::advance;
    /// Moves the clock on by `ms` (its timers fire on the way) and then shows one frame at the new time.
    /// Animations started since the last frame join first, so each runs from the moment it was started.
    void advance(qint64 ms)
    {
        runQueuedStarts();
        m_clock.advance(ms);
        if (isRunning()) QAnimationDriver::advance();
        runQueuedStarts();
    }

protected:
    void start() override
    {
        m_startedAt = m_clock.monotonicMs();
        QAnimationDriver::start();
    }

private:
    /// Qt starts (and stops) its animation clock through queued calls, one posting the next: the animation
    /// joins the running list, then the list's timer joins the shared one, which starts this driver. A
    /// single pass of the queue would leave the driver stopped while the clock moves.
    static void runQueuedStarts()
    {
        for (int pass = 0; pass < kQueuedCallDepth; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    static constexpr int kQueuedCallDepth = 3;

    ManualClock& m_clock;
    qint64 m_startedAt = 0;
};

} // namespace hl::test
