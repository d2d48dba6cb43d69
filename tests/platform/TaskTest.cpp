#include "platform/async/Task.h"
#include "platform/async/ThreadPool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace tolvo;

namespace {

Task<int> answer() { co_return 42; }

Task<int> doubled()
{
    const int value = co_await answer();
    co_return value * 2;
}

Task<int> failing()
{
    throw std::runtime_error("broken");
    co_return 0;
}

Task<> checkCancelled(CancellationToken token)
{
    token.throwIfCancelled();
    co_return;
}

template <class T>
std::optional<std::function<T()>> runToEnd(Task<T> task)
{
    std::optional<std::function<T()>> outcome;
    std::move(task).start([&](std::function<T()> result) { outcome = std::move(result); });
    test::spinUntil([&] { return outcome.has_value(); });
    return outcome;
}

} // namespace

TEST(Task, AwaitsOtherTasksAndCarriesValuesAndErrors)
{
    auto value = runToEnd(doubled());
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)(), 84);

    auto error = runToEnd(failing());
    ASSERT_TRUE(error);
    EXPECT_THROW((*error)(), std::runtime_error);

    CancellationToken token;
    token.cancel();
    auto cancelled = runToEnd(checkCancelled(token));
    ASSERT_TRUE(cancelled);
    EXPECT_THROW((*cancelled)(), CancellationError);
}

TEST(Task, ACompletionFromAnotherThreadContinuesOnTheMainThread)
{
    auto waitForWorker = []() -> Task<int> {
        const int value = co_await awaitCompletion<int>([](Resumer<int> resume) {
            std::thread([resume] {
                resume(7);
                resume(8); // a second call is ignored
            }).detach();
        });
        EXPECT_TRUE(MainQueue::isMainThread());
        co_return value;
    };
    auto outcome = runToEnd(waitForWorker());
    ASSERT_TRUE(outcome);
    EXPECT_EQ((*outcome)(), 7);
}

TEST(Task, PooledWorkRunsOffTheMainThreadAndReturnsToIt)
{
    auto pooled = []() -> Task<bool> {
        const bool ranOnWorker = co_await ThreadPool::shared().perform([] { return !MainQueue::isMainThread(); });
        EXPECT_TRUE(MainQueue::isMainThread());
        co_return ranOnWorker;
    };
    auto outcome = runToEnd(pooled());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE((*outcome)());

    auto throwing = []() -> Task<int> {
        co_return co_await ThreadPool::shared().perform([]() -> int { throw std::logic_error("worker failed"); });
    };
    auto failed = runToEnd(throwing());
    ASSERT_TRUE(failed);
    EXPECT_THROW((*failed)(), std::logic_error);
}

TEST(Task, ATaskThatIsNeverStartedIsFreedWithoutRunning)
{
    bool ran = false;
    {
        auto task = [&]() -> Task<> {
            ran = true;
            co_return;
        }();
    }
    EXPECT_FALSE(ran);
}

TEST(Task, NestedTasksWithoutValuesAwaitingCompletionsFinishInOrder)
{
    auto steps = std::make_shared<std::vector<int>>();
    auto inner = [](std::shared_ptr<std::vector<int>> log, int n) -> Task<> {
        co_await awaitCompletion<int>([](Resumer<int> resume) { std::thread([resume] { resume(1); }).detach(); });
        log->push_back(n);
    };
    auto outer = [inner](std::shared_ptr<std::vector<int>> log) -> Task<> {
        for (int i = 0; i < 3; ++i)
            co_await inner(log, i);
        log->push_back(99);
    };
    auto outcome = runToEnd(outer(steps));
    ASSERT_TRUE(outcome);
    (*outcome)();
    EXPECT_EQ(*steps, (std::vector<int> { 0, 1, 2, 99 }));
}
