#pragma once

#include "platform/mainqueue/MainQueue.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tolvo {

// Thrown into a task whose work was cancelled.
class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("The operation was cancelled.") {}
};

// Shared between the one who may cancel and the work that checks; copies share one flag.
class CancellationToken {
public:
    void cancel() const { m_flag->store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_flag->load(std::memory_order_relaxed); }
    void throwIfCancelled() const
    {
        if (isCancelled())
            throw CancellationError();
    }

private:
    std::shared_ptr<std::atomic<bool>> m_flag = std::make_shared<std::atomic<bool>>(false);
};

// Continues the awaiting task in a later turn of the main thread's event loop.
inline auto resumeOnMainQueue()
{
    struct Awaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { MainQueue::post([handle] { handle.resume(); }); }
        void await_resume() const noexcept {}
    };
    return Awaiter {};
}

// Thrown into a task whose completion callback was dropped without being called, so the task
// ends with an error instead of waiting forever.
class AbandonedCompletionError : public std::logic_error {
public:
    AbandonedCompletionError() : std::logic_error("The work ended without reporting a result.") {}
};

// Hands a completion callback to `start` and waits for it. The callback may be called on any
// thread, at most once; the task continues on the main thread with its value. When every copy
// of the callback is dropped uncalled, the task continues with AbandonedCompletionError.
template <class T>
class Resumer {
public:
    void operator()(T value) const { m_guard->finish(std::move(value), nullptr); }
    void fail(std::exception_ptr error) const { m_guard->finish(std::nullopt, std::move(error)); }

private:
    template <class>
    friend class CompletionAwaiter;

    // What the callback and the awaiter share. `handle` is the awaiting coroutine while it is
    // suspended here and still exists; it is only read and cleared on the main thread, where
    // coroutines run and frames are destroyed, so a resume posted after the frame went finds
    // it empty.
    struct State {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        std::exception_ptr error;
        std::atomic<bool> finished { false };

        void resumeAwaiter()
        {
            if (auto awaiting = std::exchange(handle, {}))
                awaiting.resume();
        }
    };

    // Shared by the copies of one callback; the last copy to go ends an await nobody finished.
    struct Guard {
        std::shared_ptr<State> state;

        explicit Guard(std::shared_ptr<State> s) : state(std::move(s)) {}
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { finish(std::nullopt, std::make_exception_ptr(AbandonedCompletionError())); }

        void finish(std::optional<T> value, std::exception_ptr error) const
        {
            if (state->finished.exchange(true))
                return;
            state->value = std::move(value);
            state->error = std::move(error);
            MainQueue::post([s = state] { s->resumeAwaiter(); });
        }
    };

    explicit Resumer(std::shared_ptr<State> state) : m_guard(std::make_shared<Guard>(std::move(state))) {}

    std::shared_ptr<Guard> m_guard;
};

// Awaited by name only: `auto done = awaitCompletion<T>(...); co_await done;`. GCC 12 destroys a
// copy that it never constructed of a capturing lambda written inside a co_await expression, on
// resumption and when the frame is destroyed alike, so the lambda's captured shared_ptrs are
// released twice; declaring the awaiter first keeps the lambda out of the co_await expression.
template <class T>
class CompletionAwaiter {
    using State = typename Resumer<T>::State;

public:
    explicit CompletionAwaiter(std::function<void(Resumer<T>)> start) : m_start(std::move(start)) {}
    CompletionAwaiter(CompletionAwaiter&& other) noexcept
        : m_start(std::move(other.m_start)), m_state(std::exchange(other.m_state, {}))
    {
    }
    CompletionAwaiter& operator=(CompletionAwaiter&&) = delete;
    // The awaiting frame is going (it finished, or it was destroyed while it waited): a completion
    // that arrives later must not resume it.
    ~CompletionAwaiter()
    {
        if (m_state)
            m_state->handle = {};
    }

    struct Awaiting {
        CompletionAwaiter* awaiter;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const { awaiter->suspend(handle); }
        T await_resume() const { return awaiter->resume(); }
    };
    Awaiting operator co_await() & { return Awaiting { this }; }
    void operator co_await() && = delete;

private:
    void suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        try {
            m_start(Resumer<T>(m_state));
        } catch (...) {
            // The coroutine goes on at once with this error; a callback that was handed out
            // before the failure must not resume it a second time.
            m_state->handle = {};
            m_state->finished = true;
            throw;
        }
    }
    T resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

    std::function<void(Resumer<T>)> m_start;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

template <class T>
CompletionAwaiter<T> awaitCompletion(std::function<void(Resumer<T>)> start)
{
    return CompletionAwaiter<T>(std::move(start));
}

} // namespace tolvo
