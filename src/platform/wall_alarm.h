#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace hl {

/// A one-shot wake-up at a wall-clock moment, made by Clock::createWallAlarm. Unlike a Timer, which counts
/// monotonic time and so stands still while the machine sleeps, it follows the wall clock: a moment that
/// passes during sleep wakes it on resume, and setting the clock moves the wake-up with it; so does a change
/// of the system's time zone, which moves the wall times of the owner's moments. Between `start` and the
/// call it costs no wake-ups of its own. Stopping or destroying the alarm cancels its call.
class WallAlarm {
public:
    virtual ~WallAlarm() = default;
    /// Cancels any pending call, then calls `callback` once: when the wall clock first reads `epochMs`
    /// (milliseconds since 1970-01-01T00:00:00Z) or later, at the next turn of the event loop when it already
    /// does; or earlier, when the wall clock is set (by the user or by time synchronisation) or the time zone
    /// changes before then.
    /// After a call the alarm is idle: the owner reads the clock, works out what is due and starts it again.
    virtual void start(qint64 epochMs, std::function<void()> callback) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

/// The desktop's alarm. On Linux a realtime timer file descriptor that the kernel cancels when the clock is
/// set, and a watch on the zone's file (/etc/localtime) shared by the alarms that wait; elsewhere, and if the
/// kernel refuses one, an event-loop timer on the remaining milliseconds that checks the wall clock when it
/// fires (it learns of a clock change or of sleep only then, so it may ring late, never early).
std::unique_ptr<WallAlarm> createSystemWallAlarm();

} // namespace hl
