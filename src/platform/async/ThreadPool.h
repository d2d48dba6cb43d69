#pragma once

#include "platform/async/Awaitables.h"

#include <functional>
#include <type_traits>

namespace tolvo {

// Worker threads for detached work such as image encoding, one per core.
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

private:
    ThreadPool();
};

} // namespace tolvo
