#include "platform/clock.h"
#include "support/manual_clock.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace hl {
namespace {

TEST(Timer, EventLoopTimerFiresOnceAndCanBeRestartedFromItsCallback)
{
    SystemClock clock;
    const std::unique_ptr<Timer> timer = clock.createTimer();
    int fired = 0;
    std::function<void()> again = [&] {
        if (++fired < 2) timer->start(1, again);
    };
    timer->start(1, again);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 2; }, 1000));
    EXPECT_FALSE(timer->isActive());

    timer->start(1, [&] { ++fired; });
    timer->stop();
    QTest::qWait(10);
    EXPECT_EQ(fired, 2) << "a stopped timer does not call";
}

// The test double every screen test steps time with: timers fire in deadline order with the clock reading
// their deadline, restarts from a callback join the same advance, and a dropped timer never fires.
TEST(Timer, ManualClockFiresDueTimersInOrderAtTheirDeadlines)
{
    test::ManualClock clock(1'000'000);
    std::vector<std::pair<char, qint64>> log;
    auto a = clock.createTimer();
    auto b = clock.createTimer();
    auto c = clock.createTimer();
    std::function<void()> tickA = [&] {
        log.emplace_back('a', clock.monotonicMs());
        a->start(250, tickA);
    };
    a->start(250, tickA);
    b->start(600, [&] { log.emplace_back('b', clock.epochMs() - 1'000'000); });
    c->start(100, [&] { log.emplace_back('c', clock.monotonicMs()); });
    c.reset();

    clock.advance(700);
    EXPECT_EQ(log, (std::vector<std::pair<char, qint64>>{{'a', 250}, {'a', 500}, {'b', 600}}));
    EXPECT_EQ(clock.monotonicMs(), 700);
    EXPECT_EQ(clock.activeTimers(), 1);

    clock.setEpochMs(5); // a wall-clock jump moves no monotonic deadline
    clock.advance(49);
    EXPECT_EQ(log.size(), 3u);
    clock.advance(1);
    EXPECT_EQ(log.back(), (std::pair<char, qint64>{'a', 750}));
}

} // namespace
} // namespace hl
