#include "platform/wall_alarm.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_LINUX
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimeZone>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace hl {

namespace {

class EventLoopWallAlarm final : public WallAlarm {
public:
    EventLoopWallAlarm()
    {
        m_timer.setSingleShot(true);
        // A reminder a few seconds late is noticed; a coarse timer may be 5 % late on a wait of hours.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    }

    void start(qint64 epochMs, std::function<void()> callback) override
    {
        m_callback = std::move(callback);
        m_target = epochMs;
        arm();
    }
    void stop() override
    {
        m_timer.stop();
        m_callback = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    void arm()
    {
        const qint64 remaining = m_target - QDateTime::currentMSecsSinceEpoch();
        m_timer.start(static_cast<int>(std::clamp<qint64>(remaining, 0, std::numeric_limits<int>::max())));
    }
    // The timer counted monotonic time: after a clock change, or a wait longer than a timer takes, the wall
    // clock may not have arrived yet.
    void check()
    {
        if (QDateTime::currentMSecsSinceEpoch() < m_target) {
            arm();
            return;
        }
        // Moved out first: the callback may start this alarm again.
        std::function<void()> callback = std::move(m_callback);
        m_callback = nullptr;
        if (callback) callback();
    }

    QTimer m_timer;
    std::function<void()> m_callback;
    qint64 m_target = 0;
};

#ifdef Q_OS_LINUX

// A change of time zone moves no clock, so the kernel says nothing of it. The zone is the link (or copy) at
// /etc/localtime; replacing the link changes the folder, rewriting a copy changes the file. One watch serves
// every alarm that waits, and only while one does.
class ZoneWatch : public std::enable_shared_from_this<ZoneWatch> {
public:
    using Listener = std::function<void()>;
    using Token = quint64;

    static std::shared_ptr<ZoneWatch> shared()
    {
        static std::weak_ptr<ZoneWatch> current;
        std::shared_ptr<ZoneWatch> watch = current.lock();
        if (!watch) current = watch = std::shared_ptr<ZoneWatch>(new ZoneWatch);
        return watch;
    }

    Token listen(Listener listener)
    {
        m_listeners.emplace(++m_lastToken, std::move(listener));
        return m_lastToken;
    }
    void forget(Token token) { m_listeners.erase(token); }

private:
    ZoneWatch()
        : m_zone(QTimeZone::systemTimeZoneId())
    {
        const QString file = QStringLiteral("/etc/localtime");
        QStringList paths{QFileInfo(file).absolutePath()};
        if (QFileInfo::exists(file)) paths << file;
        m_watcher.addPaths(paths);
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] { check(); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, [this, file] {
            // A file replaced in place is watched no longer; its new copy is.
            if (QFileInfo::exists(file)) m_watcher.addPath(file);
            check();
        });
    }

    void check()
    {
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        if (zone == m_zone) return;
        m_zone = zone;
        // A listener stops its alarm, which forgets it and may let go of the last hold on this watch; its
        // owner may also stop or destroy other alarms. So: held here, and each one looked up afresh.
        const std::shared_ptr<ZoneWatch> self = shared_from_this();
        std::vector<Token> tokens;
        for (const auto& [token, listener] : m_listeners)
            tokens.push_back(token);
        for (const Token token : tokens)
            if (const auto it = m_listeners.find(token); it != m_listeners.end()) {
                const Listener listener = it->second;
                listener();
            }
    }

    QFileSystemWatcher m_watcher;
    QByteArray m_zone;
    std::map<Token, Listener> m_listeners;
    Token m_lastToken = 0;
};

// The kernel keeps an absolute CLOCK_REALTIME timer on the wall clock through sleep and clock changes, and
// with TFD_TIMER_CANCEL_ON_SET it also tells us when the clock was set (a read fails with ECANCELED), so
// the owner can look again; a resume from sleep reports the same way.
class TimerFdWallAlarm final : public WallAlarm {
public:
    static std::unique_ptr<TimerFdWallAlarm> create()
    {
        const int fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) return nullptr;
        return std::unique_ptr<TimerFdWallAlarm>(new TimerFdWallAlarm(fd));
    }
    ~TimerFdWallAlarm() override
    {
        // The notifier leaves the event loop before its descriptor is closed.
        m_notifier.reset();
        ::close(m_fd);
    }
    TimerFdWallAlarm(const TimerFdWallAlarm&) = delete;
    TimerFdWallAlarm& operator=(const TimerFdWallAlarm&) = delete;

    void start(qint64 epochMs, std::function<void()> callback) override
    {
        stop();
        // The kernel refuses moments past its nanosecond range (the year 2262), so far ones wait for
        // 2200-01-01 and are looked at again then; a moment of 0 would disarm the timer.
        constexpr qint64 kLatestMs = 7'258'118'400'000;
        const qint64 ms = std::clamp<qint64>(epochMs, 1, kLatestMs);
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
        spec.it_value.tv_nsec = static_cast<long>(ms % 1000 * 1'000'000);
        // ECANCELED reports a clock change before this call, and the timer is armed all the same.
        if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) != 0 &&
            errno != ECANCELED)
            return;
        m_callback = std::move(callback);
        m_active = true;
        m_notifier->setEnabled(true);
        m_zoneWatch = ZoneWatch::shared();
        m_zoneToken = m_zoneWatch->listen([this] { fire(); });
    }
    void stop() override
    {
        m_active = false;
        m_callback = nullptr;
        m_notifier->setEnabled(false);
        disarm();
        if (m_zoneWatch) m_zoneWatch->forget(*m_zoneToken);
        m_zoneToken.reset();
        m_zoneWatch.reset();
    }
    bool isActive() const override { return m_active; }

private:
    explicit TimerFdWallAlarm(int fd)
        : m_fd(fd)
        , m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
    {
        m_notifier->setEnabled(false);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { onReadable(); });
    }

    void disarm()
    {
        const itimerspec none{};
        ::timerfd_settime(m_fd, 0, &none, nullptr);
        // Clears an expiry or a clock-change report left from before, which would wake the next start.
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    }

    void onReadable()
    {
        std::uint64_t expirations = 0;
        const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
        if (n < 0 && errno == EAGAIN) return;
        // Expired, or the clock was set (ECANCELED): either way the owner reads the clock again.
        fire();
    }

    void fire()
    {
        std::function<void()> callback = std::move(m_callback);
        stop();
        if (callback) callback();
    }

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_callback;
    bool m_active = false;
    std::shared_ptr<ZoneWatch> m_zoneWatch;
    std::optional<ZoneWatch::Token> m_zoneToken;
};

#endif

} // namespace

std::unique_ptr<WallAlarm> createSystemWallAlarm()
{
#ifdef Q_OS_LINUX
    if (std::unique_ptr<TimerFdWallAlarm> alarm = TimerFdWallAlarm::create()) return alarm;
#endif
    return std::make_unique<EventLoopWallAlarm>();
}

} // namespace hl
