#pragma once

#include "platform/timer.h"
#include "platform/wall_alarm.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <memory>

namespace hl {

/// The one way code reads the time. The desktop clock reads the system; tests freeze and advance a double.
class Clock {
public:
    virtual ~Clock() = default;
    /// Wall-clock milliseconds since 1970-01-01T00:00:00Z.
    virtual qint64 epochMs() const = 0;
    /// Milliseconds from an arbitrary fixed origin; never goes backwards, unaffected by wall-clock changes.
    virtual qint64 monotonicMs() const = 0;
    /// The wall-clock moment in the local time zone.
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(epochMs()); }
    /// A new, stopped timer on this clock's monotonic time.
    virtual std::unique_ptr<Timer> createTimer() const = 0;
    /// A new, idle alarm on this clock's wall time.
    virtual std::unique_ptr<WallAlarm> createWallAlarm() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_origin.start(); }
    qint64 epochMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 monotonicMs() const override { return m_origin.elapsed(); }
    std::unique_ptr<Timer> createTimer() const override;
    std::unique_ptr<WallAlarm> createWallAlarm() const override { return createSystemWallAlarm(); }

private:
    QElapsedTimer m_origin;
};

} // namespace hl
