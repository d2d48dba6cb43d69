#include "platform/async/Task.h"
#include "platform/async/ThreadPool.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <chrono>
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
        auto fromWorker = awaitCompletion<int>([](Resumer<int> resume) {
            std::thread([resume] {
                resume(7);
                resume(8); // a second call is ignored
            }).detach();
        });
        const int value = co_await fromWorker;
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
        auto onWorker = ThreadPool::shared().perform([] { return !MainQueue::isMainThread(); });
        const bool ranOnWorker = co_await onWorker;
        EXPECT_TRUE(MainQueue::isMainThread());
        co_return ranOnWorker;
    };
    auto outcome = runToEnd(pooled());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE((*outcome)());

    auto throwing = []() -> Task<int> {
        auto work = ThreadPool::shared().perform([]() -> int { throw std::logic_error("worker failed"); });
        co_return co_await work;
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
        auto fromWorker = awaitCompletion<int>([](Resumer<int> resume) { std::thread([resume] { resume(1); }).detach(); });
        co_await fromWorker;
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

namespace {

// Runs `task` until its first suspension while the caller keeps ownership, so a test can destroy
// it mid-await as an owner that gives up on the work does.
void startOwned(Task<>& task)
{
    task.await_suspend(std::noop_coroutine()).resume();
}

} // namespace

TEST(Task, ACompletionArrivingAfterTheAwaitingTasksAreDestroyedResumesNothing)
{
    auto resumers = std::make_shared<std::vector<Resumer<int>>>();
    auto reachedEnd = std::make_shared<int>(0);
    auto inner = [](std::shared_ptr<std::vector<Resumer<int>>> stash, std::shared_ptr<int> ends) -> Task<> {
        auto stashed = awaitCompletion<int>([stash](Resumer<int> resume) { stash->push_back(resume); });
        co_await stashed;
        ++*ends;
    };
    auto outer = [inner](std::shared_ptr<std::vector<Resumer<int>>> stash, std::shared_ptr<int> ends) -> Task<> {
        co_await inner(stash, ends);
        ++*ends;
    };
    {
        auto task = std::make_optional(outer(resumers, reachedEnd));
        startOwned(*task);
        ASSERT_EQ(resumers->size(), 1u);
        task.reset();
    }
    // One completion from a worker, after the frames are gone; the other dropped uncalled.
    std::thread([resume = resumers->front()] { resume(1); }).join();
    resumers->clear();
    test::drainEvents();
    EXPECT_EQ(*reachedEnd, 0);
}

TEST(Task, ACompletionWhoseCallbacksAreAllDroppedFailsTheAwaitInsteadOfHanging)
{
    auto dropping = []() -> Task<int> {
        auto dropped = awaitCompletion<int>([](Resumer<int> resume) { std::thread([resume] {}).detach(); });
        co_return co_await dropped;
    };
    auto outcome = runToEnd(dropping());
    ASSERT_TRUE(outcome);
    EXPECT_THROW((*outcome)(), AbandonedCompletionError);
}

TEST(Task, AStartThatFailsAfterHandingOutItsCallbackIsNotResumedByItLater)
{
    auto stash = std::make_shared<std::optional<Resumer<int>>>();
    auto failingThenWaiting = [](std::shared_ptr<std::optional<Resumer<int>>> early) -> Task<int> {
        try {
            auto failing = awaitCompletion<int>([early](Resumer<int> resume) {
                *early = resume;
                throw std::runtime_error("could not start");
            });
            co_await failing;
        } catch (const std::runtime_error&) {
        }
        // The early callback fires while this second await waits; only the second's may end it.
        auto second = awaitCompletion<int>([early](Resumer<int> resume) {
            (**early)(1);
            std::thread([resume] { resume(2); }).detach();
        });
        co_return co_await second;
    };
    auto outcome = runToEnd(failingThenWaiting(stash));
    ASSERT_TRUE(outcome);
    EXPECT_EQ((*outcome)(), 2);
}

// Many nested tasks awaiting completions from workers in any order, some destroyed mid-await by
// their owners, some cancelled between awaits: every survivor ends with its own value and no
// destroyed frame is ever resumed (the sanitizer build checks the latter).
TEST(Task, NestedTasksUnderStressEndOnceAndNeverResumeDestroyedFrames)
{
    constexpr int count = 300;
    auto leaf = [](int value, CancellationToken token) -> Task<int> {
        auto work = ThreadPool::shared().perform([value, token] {
            std::this_thread::sleep_for(std::chrono::microseconds(value % 7 * 20));
            return token.isCancelled() ? -value : value;
        });
        const int got = co_await work;
        token.throwIfCancelled();
        co_return got;
    };
    auto middle = [leaf](int value, CancellationToken token) -> Task<> {
        const int a = co_await leaf(value, token);
        const int b = co_await leaf(value, token);
        if (a != value || b != value)
            throw std::logic_error("a task ended with another task's value");
    };
    auto outer = [middle](int value, CancellationToken token, std::shared_ptr<int> finished) -> Task<> {
        co_await middle(value, token);
        co_await middle(value, token);
        ++*finished;
    };

    auto finished = std::make_shared<int>(0);
    int cancelledOrFailed = 0;
    int ended = 0;
    std::vector<std::optional<Task<>>> owned(count);
    std::vector<CancellationToken> tokens(count);
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) {
            owned[i].emplace(outer(i, tokens[i], finished));
            startOwned(*owned[i]);
        } else {
            outer(i, tokens[i], finished).start([&, i](std::function<void()> result) {
                ++ended;
                try {
                    result();
                } catch (const CancellationError&) {
                    ++cancelledOrFailed;
                    EXPECT_EQ(i % 3, 2);
                }
            });
        }
        if (i % 3 == 2)
            tokens[i].cancel();
    }
    // Destroy the owned ones while their completions are in flight or queued.
    for (int i = 0; i < count; i += 6)
        owned[i].reset();
    test::spinUntil([&] { return ended == count - (count + 2) / 3; }, 20000);
    ThreadPool::shared().waitForDone();
    test::drainEvents();
    owned.clear();
    EXPECT_EQ(ended, count - (count + 2) / 3);
    EXPECT_EQ(cancelledOrFailed, count / 3);
    EXPECT_GE(*finished, count / 3);
}
