#pragma once

#include "platform/async/Awaitables.h"
#include "platform/async/Future.h"

#include <functional>
#include <type_traits>

namespace tolvo {

// Worker threads for detached work such as image encoding, one per core the process may use.
class ThreadPool {
public:
    static ThreadPool& shared();

    void run(std::function<void()> work);
    // Waits until every piece of work handed in so far has ended.
    void waitForDone();

    // Runs `work` on a worker; the awaiting task continues on the main thread with its result.
    template <class Work>
    auto perform(Work work) -> CompletionAwaiter<std::invoke_result_t<Work>>
    {
        using T = std::invoke_result_t<Work>;
        static_assert(!std::is_void_v<T>, "return a value from pooled work");
        return CompletionAwaiter<T>([this, work = std::move(work)](Resumer<T> resume) mutable {
            run([work = std::move(work), resume]() mutable {
                try {
                    resume(work());
                } catch (...) {
                    resume.fail(std::current_exception());
                }
            });
        });
    }

    // Starts `work` on a worker now; its result is awaited later through the returned future.
    template <class Work>
    auto start(Work work) -> Future<std::invoke_result_t<Work>>
    {
        using T = std::invoke_result_t<Work>;
        static_assert(!std::is_void_v<T>, "return a value from pooled work");
        Future<T> future;
        run([work = std::move(work), future]() mutable {
            try {
                future.set(work());
            } catch (...) {
                future.fail(std::current_exception());
            }
        });
        return future;
    }

private:
    ThreadPool();
};

} // namespace tolvo
