/*
 * Checks that closures posted from any thread run on the main thread, in posting order for each
 * worker, without blocking the event loop. The test body runs on the main thread and must pump
 * events before posted work can run, so results are awaited by spinning.
 */
#include "platform/mainqueue/MainQueue.h"
#include "support/TestSupport.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace tolvo;

TEST(MainQueue, RunsClosuresFromWorkerThreadsOnTheMainThreadInOrder)
{
    constexpr int perThread = 500;
    // Needs no lock: the closures append on the main thread, which also reads the lists once the
    // counter shows that all have run.
    std::vector<int> seen[2];
    std::atomic<int> done = 0;
    std::atomic<bool> offMainThread = false;
    auto worker = [&](int index) {
        EXPECT_FALSE(MainQueue::isMainThread());
        for (int i = 0; i < perThread; ++i) {
            MainQueue::post([&, index, i] {
                if (!MainQueue::isMainThread())
                    offMainThread = true;
                seen[index].push_back(i);
                ++done;
            });
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    ASSERT_TRUE(test::spinUntil([&] { return done == 2 * perThread; }));
    EXPECT_FALSE(offMainThread);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), std::size_t(perThread));
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(list[i], i);
    }
}

TEST(MainQueue, AClosureThatPostsAnotherDoesNotStarveTheEventLoop)
{
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 1000)
            MainQueue::post(again);
    };
    MainQueue::post(again);
    // One pass must return before the chain ends; a queue that drained itself until empty would
    // run all 1000 rounds here.
    QCoreApplication::processEvents();
    EXPECT_LT(rounds, 1000);
    ASSERT_TRUE(test::spinUntil([&] { return rounds == 1000; }));
}

TEST(MainQueue, DelayedPostsWaitAndRunOnTheMainThread)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::atomic<bool> ranOnMain = false;
    Clock::time_point ranAt;
    std::thread worker([&] {
        MainQueue::postDelayed(40, [&] {
            // Stored before the flag, so the time is set once the wait below sees the flag.
            ranAt = Clock::now();
            ranOnMain = MainQueue::isMainThread();
        });
    });
    worker.join();
    bool fromMainRan = false;
    MainQueue::postDelayed(0, [&] { fromMainRan = true; });
    // Even a delay of 0 does not run the closure inside the call.
    EXPECT_FALSE(fromMainRan);
    ASSERT_TRUE(test::spinUntil([&] { return bool(ranOnMain) && fromMainRan; }));
    EXPECT_GE(ranAt - start, std::chrono::milliseconds(40));
}
