#include "platform/clock.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace hl {

namespace {

class EventLoopTimer final : public Timer {
public:
    EventLoopTimer()
    {
        m_timer.setSingleShot(true);
        // The interface's delays are a few hundred milliseconds to a few seconds; a coarse timer may land 5 %
        // late, which a person notices on the short ones.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Moved out first: the callback may start this timer again.
            std::function<void()> callback = std::move(m_callback);
            m_callback = nullptr;
            if (callback) callback();
        });
    }

    void start(qint64 ms, std::function<void()> callback) override
    {
        m_callback = std::move(callback);
        m_timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    }
    void stop() override
    {
        m_timer.stop();
        m_callback = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_callback;
};

} // namespace

std::unique_ptr<Timer> SystemClock::createTimer() const
{
    return std::make_unique<EventLoopTimer>();
}

} // namespace hl
