// What a rebuild of the reminder schedule costs the window: the whole list handed to the desktop
// notification service, for long lists. Reported per rebuild: the time until the last reminder is scheduled,
// and the most time on the CPU between two turns of the event loop (the interface answers between slices;
// wall-clock gaps would also count the time a busy machine gives to other programs).

#include "calendar/notifications.h"
#include "calendar/reminder.h"
#include "i18n/catalogue.h"
#include "platform/clock.h"
#include "platform/dbus_notification_service.h"
#include "platform/dbus_session_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace hl {
namespace {

qint64 threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

QList<Reminder> reminders(int count)
{
    static constexpr const char* kRepeats[] = {"daily", "weekly", "monthly", "yearly", "none"};
    const QDate today = QDate::currentDate();
    QList<Reminder> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QDate date = today.addDays(i % 400);
        list.append(
            {.id = QString::number(qint64(1'700'000'000'000) + i, 36),
             .title = QStringLiteral("Reminder %1").arg(i),
             .date = localDateKey(date),
             .time =
                 QStringLiteral("%1:%2").arg(i % 24, 2, 10, QChar(u'0')).arg(i % 12 * 5, 2, 10, QChar(u'0')),
             .repeat = enumFromName<Repeat>(QString::fromLatin1(kRepeats[i % 5])).value_or(Repeat::None),
             .notify = true});
    }
    return list;
}

void BM_RebuildSchedule(benchmark::State& state)
{
    const QList<Reminder> list = reminders(static_cast<int>(state.range(0)));
    const SystemClock clock;
    // No bus: scheduling is the service's own work, the same with one.
    DbusNotificationService service(std::make_shared<DbusSessionBus>(QDBusConnection(QString())), clock);
    NotificationLayer layer(service, clock);
    // What a complete rebuild schedules: one-offs already past are skipped.
    const Translator tr;
    const int expected = static_cast<int>(std::ranges::count_if(list, [&](const Reminder& r) {
        const std::optional<NotificationItem> item = reminderItem(r, tr);
        return item && triggerFor(*item, clock.now());
    }));
    qint64 longestBlock = 0;
    for (auto _ : state) {
        // A probe that runs at every turn of the event loop measures the longest the loop was held up.
        qint64 turn = threadCpuUs();
        const auto lap = [&] {
            const qint64 now = threadCpuUs();
            longestBlock = std::max(longestBlock, now - turn);
            turn = now;
        };
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, lap);
        probe.start();
        layer.rescheduleNotifications(list);
        lap();
        while (service.scheduledCount() < expected)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        probe.stop();
    }
    state.counters["longest_turn_ms"] = static_cast<double>(longestBlock) / 1000;
    state.counters["scheduled"] = service.scheduledCount();
}
// Three rebuilds each: the later ones also clear a full schedule first, as every rebuild after the first
// does.
BENCHMARK(BM_RebuildSchedule)
    ->Arg(30'000)
    ->Arg(100'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
} // namespace hl

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
