/*
 * Tests SecondTicker, which calls its subscribers once per whole second of a clock, here a
 * ManualClock the tests set and advance by hand. The first subscription moves the ticker from Idle
 * to Aligning, with a one-shot delay from msUntilNextWholeSecond. That alignment firing moves it
 * to Running, and dropping the last subscription returns it to Idle. Each subscribeTick returns a
 * TickSubscription handle whose reset or destruction unsubscribes. fireTick and handleSecondTimer
 * are called directly to drive single ticks without waiting for timers.
 */
#include "platform/second_ticker.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace hl {
namespace {

// The delay is measured from the floor of the time to whole seconds. For 1'700'000'000'250 the
// remainder is 250 ms, so 1000 - 250 = 750. For -1 the floor is -1000, so the next whole second is
// 0, one millisecond away.
TEST(SecondTicker, DelayRunsToTheNextWholeSecond)
{
    struct Case {
        qint64 epochMs;
        int delay;
    };
    const Case cases[] = {
        {.epochMs = 1'700'000'000'000, .delay = 1000}, // exactly on a second: a full second, never 0
        {.epochMs = 1'700'000'000'001, .delay = 999},
        {.epochMs = 1'700'000'000'999, .delay = 1},
        {.epochMs = 1'700'000'000'250, .delay = 750},
        {.epochMs = 0, .delay = 1000},
        {.epochMs = -1, .delay = 1}, // before 1970 the floor still lands on a whole second
        {.epochMs = -999, .delay = 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.epochMs);
        EXPECT_EQ(msUntilNextWholeSecond(c.epochMs), c.delay);
    }
}

TEST(SecondTicker, StartsWithFirstSubscriberAndStopsWithLast)
{
    test::ManualClock clock(1'700'000'000'400);
    SecondTicker ticker(clock);
    EXPECT_EQ(ticker.state(), SecondTicker::State::Idle);

    // 400 ms into a second, the first subscriber arms a 600 ms alignment.
    TickSubscription a = ticker.subscribeTick([] {});
    EXPECT_EQ(ticker.state(), SecondTicker::State::Aligning);
    EXPECT_EQ(ticker.alignmentDelayMs(), 600);

    TickSubscription b = ticker.subscribeTick([] {});
    a.reset();
    EXPECT_EQ(ticker.state(), SecondTicker::State::Aligning) << "a remaining subscriber keeps it going";
    b.reset();
    EXPECT_EQ(ticker.state(), SecondTicker::State::Idle);

    // A later subscriber aligns afresh to the clock as it is then.
    clock.setEpochMs(1'700'000'005'000);
    // 5'000 lies on a whole second, so the delay is a full 1000, not 0.
    TickSubscription c = ticker.subscribeTick([] {});
    EXPECT_EQ(ticker.alignmentDelayMs(), 1000);
}

TEST(SecondTicker, FirstTickLandsOnTheWholeSecondThenRepeats)
{
    // 5 ms before a whole second; advancing 5 ms reaches it.
    test::ManualClock clock(1'700'000'000'995);
    SecondTicker ticker(clock);
    std::vector<char> calls;
    TickSubscription a = ticker.subscribeTick([&] { calls.push_back('a'); });
    TickSubscription b = ticker.subscribeTick([&] { calls.push_back('b'); });
    EXPECT_TRUE(calls.empty()) << "never called at once";
    clock.advance(5);
    // Spins the event loop for up to a second until the first tick arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, 1000));
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b'})) << "subscribers run in the order they came";
    EXPECT_EQ(ticker.state(), SecondTicker::State::Running);
}

TEST(SecondTicker, ThrowingSubscriberDoesNotStopTheOthers)
{
    test::ManualClock clock(1'700'000'000'000);
    SecondTicker ticker(clock);
    int good = 0;
    TickSubscription bad = ticker.subscribeTick([] { throw std::runtime_error("broken view"); });
    TickSubscription ok = ticker.subscribeTick([&] { ++good; });
    // Called directly, no timer has fired, so the state stays Aligning.
    ticker.fireTick();
    ticker.fireTick();
    EXPECT_EQ(good, 2);
    EXPECT_EQ(ticker.state(), SecondTicker::State::Aligning) << "the ticker keeps running";
}

TEST(SecondTicker, SubscriberAddedDuringATickWaitsForTheNext)
{
    test::ManualClock clock(1'700'000'000'000);
    SecondTicker ticker(clock);
    int late = 0;
    TickSubscription added;
    TickSubscription first = ticker.subscribeTick([&] {
        // The guard adds the late subscriber only once; later ticks see an active handle and add
        // nothing.
        if (!added.isActive()) added = ticker.subscribeTick([&] { ++late; });
    });
    ticker.fireTick();
    EXPECT_EQ(late, 0);
    ticker.fireTick();
    EXPECT_EQ(late, 1);
}

TEST(SecondTicker, ASubscriptionThatOutlivesItsTickerIsHarmless)
{
    test::ManualClock clock(1'700'000'000'400);
    TickSubscription late;
    {
        SecondTicker ticker(clock);
        late = ticker.subscribeTick([] {});
        EXPECT_TRUE(late.isActive());
    }
    EXPECT_FALSE(late.isActive()) << "the ticker is gone";
    late.reset(); // reaches for nothing
}

TEST(SecondTicker, SubscriberMayLeaveDuringItsOwnCall)
{
    test::ManualClock clock(1'700'000'000'000);
    SecondTicker ticker(clock);
    int after = 0;
    TickSubscription self;
    // The callback resets its own handle while the ticker is still walking its subscribers, and
    // the other subscriber still runs.
    self = ticker.subscribeTick([&] { self.reset(); });
    TickSubscription other = ticker.subscribeTick([&] { ++after; });
    ticker.fireTick();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(ticker.subscriberCount(), 1);
}

TEST(SecondTicker, RealignsWhenTheWallClockJumps)
{
    test::ManualClock clock(1'700'000'000'990);
    SecondTicker ticker(clock);
    int ticks = 0;
    TickSubscription s = ticker.subscribeTick([&] { ++ticks; });
    clock.advance(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks == 1; }, 1000));
    ASSERT_EQ(ticker.state(), SecondTicker::State::Running);

    // A tick a few milliseconds late is on the beat: the repeating timer carries on.
    clock.setEpochMs(1'700'000'002'012);
    ticker.handleSecondTimer();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(ticker.state(), SecondTicker::State::Running);

    // The machine slept or the clock was set: the timer now fires 400 ms into a second. The tick still
    // shows the time at once, and the next one is aligned to the coming whole second.
    clock.setEpochMs(1'700'000'062'400);
    ticker.handleSecondTimer();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ticker.state(), SecondTicker::State::Aligning);
    EXPECT_EQ(ticker.alignmentDelayMs(), 600);
}

} // namespace
} // namespace hl
