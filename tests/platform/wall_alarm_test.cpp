#include "platform/wall_alarm.h"

#include "platform/clock.h"
#include "support/manual_clock.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace hl {
namespace {

// The kernel's timer on the real wall clock: it wakes at the moment, not before (a monotonic countdown
// rounded the other way would), once, and only while started.
TEST(WallAlarm, DesktopAlarmWakesOnceWhenTheWallClockReachesItsMoment)
{
    const SystemClock clock;
    const std::unique_ptr<WallAlarm> alarm = clock.createWallAlarm();
    int calls = 0;
    qint64 calledAt = 0;
    const qint64 moment = clock.epochMs() + 60;
    alarm->start(moment, [&] {
        ++calls;
        calledAt = clock.epochMs();
    });
    EXPECT_TRUE(alarm->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 2000));
    EXPECT_GE(calledAt, moment);
    EXPECT_FALSE(alarm->isActive());
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);

    alarm->start(moment - 1000, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a moment already passed calls on the event loop, not from inside start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 2000));

    // Restarting from the callback, the way an owner re-arms for its next moment.
    alarm->start(clock.epochMs() + 10, [&] { alarm->start(clock.epochMs() + 10, [&] { ++calls; }); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 3; }, 2000));

    alarm->start(clock.epochMs() + 10, [&] { ++calls; });
    alarm->stop();
    EXPECT_FALSE(alarm->isActive());
    QTest::qWait(40);
    EXPECT_EQ(calls, 3) << "a stopped alarm does not call";
}

// The test double the notification tests step through days with: alarms join the timers' order at their
// wall moments, and setting the clock wakes every started alarm, as the desktop's do.
TEST(WallAlarm, ManualClockAlarmsFollowTheWallClockThroughAdvancesAndSets)
{
    test::ManualClock clock(1'000'000);
    std::vector<std::pair<char, qint64>> log;
    const auto note = [&](char name) {
        return [&log, &clock, name] { log.emplace_back(name, clock.epochMs()); };
    };
    auto a = clock.createWallAlarm();
    auto passed = clock.createWallAlarm();
    auto dropped = clock.createWallAlarm();
    auto timer = clock.createTimer();
    a->start(1'000'500, note('a'));
    passed->start(999'000, note('p'));
    dropped->start(1'000'100, note('d'));
    timer->start(300, note('t'));
    dropped.reset();
    clock.advance(600);
    EXPECT_EQ(log,
              (std::vector<std::pair<char, qint64>>{{'p', 1'000'000}, {'t', 1'000'300}, {'a', 1'000'500}}));
    EXPECT_EQ(clock.activeWallAlarms(), 0);

    log.clear();
    a->start(1'600'000, [&] {
        log.emplace_back('a', clock.epochMs());
        a->start(2'000'000, note('A'));
    });
    passed->start(5'000'000, note('p'));
    clock.setEpochMs(1'500'000); // set forward, short of both moments
    EXPECT_EQ(log, (std::vector<std::pair<char, qint64>>{{'a', 1'500'000}, {'p', 1'500'000}}));
    EXPECT_EQ(clock.activeWallAlarms(), 1) << "restarted after the set, it waits for its moment";
    clock.advance(499'999);
    EXPECT_EQ(log.size(), 2u);
    clock.advance(1);
    EXPECT_EQ(log.back(), (std::pair<char, qint64>{'A', 2'000'000}));

    clock.setEpochMs(0);
    EXPECT_EQ(log.size(), 3u) << "an idle alarm is not woken";
}

} // namespace
} // namespace hl
