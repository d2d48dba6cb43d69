#include "platform/clock/Clock.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(ManualClock, RunsCallsInTimeOrderAsTimeMovesOn)
{
    tolvo::ManualClock clock;
    const auto start = clock.now();
    std::vector<std::string> log;
    auto late = clock.schedule(450ms, [&] { log.push_back("late"); });
    auto early = clock.schedule(100ms, [&] {
        log.push_back("early");
        // Scheduled while advancing and due within the same advance: runs too.
        clock.schedule(50ms, [&] { log.push_back("chained"); }).release();
    });
    auto cancelled = clock.schedule(10ms, [&] { log.push_back("cancelled"); });
    cancelled->cancel();
    {
        auto dropped = clock.schedule(20ms, [&] { log.push_back("dropped"); });
    }
    EXPECT_EQ(clock.pendingCount(), 2u);

    clock.advance(449ms);
    EXPECT_EQ(log, (std::vector<std::string> { "early", "chained" }));
    EXPECT_EQ(clock.now() - start, 449ms);
    clock.advance(1ms);
    EXPECT_EQ(log.back(), "late");
    EXPECT_EQ(clock.pendingCount(), 0u);
}

TEST(SteadyClock, CallsBackOnTheEventLoopUnlessCancelled)
{
    auto clock = tolvo::Clock::steady();
    const auto start = clock->now();
    bool fired = false, cancelledFired = false;
    auto timer = clock->schedule(20ms, [&] { fired = true; });
    auto cancelled = clock->schedule(1ms, [&] { cancelledFired = true; });
    cancelled.reset();
    ASSERT_TRUE(tolvo::test::spinUntil([&] { return fired; }));
    EXPECT_GE(clock->now() - start, 20ms);
    EXPECT_FALSE(cancelledFired);
}
