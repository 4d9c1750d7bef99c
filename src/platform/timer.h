#pragma once

#include <QtGlobal>

#include <functional>

namespace hl {

/// A one-shot countdown on a clock's monotonic time, made by Clock::createTimer. The desktop's run on the
/// event loop; a test clock's fire when the test advances the clock past their deadline, so every delay of
/// the interface can be tested without waiting. Stopping or destroying the timer cancels its call.
class Timer {
public:
    virtual ~Timer() = default;
    /// Cancels any pending call, then calls `callback` once, `ms` milliseconds from now (at the next turn of
    /// the event loop for 0 or less).
    virtual void start(qint64 ms, std::function<void()> callback) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

} // namespace hl
