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

// Hands a completion callback to `start` and waits for it. The callback may be called on any
// thread, at most once; the task continues on the main thread with its value.
template <class T>
class Resumer {
public:
    void operator()(T value) const { finish(std::move(value), nullptr); }
    void fail(std::exception_ptr error) const { finish(std::nullopt, std::move(error)); }

private:
    template <class>
    friend class CompletionAwaiter;
    struct State {
        std::coroutine_handle<> handle;
        std::optional<T> value;
        std::exception_ptr error;
        std::atomic<bool> finished { false };
    };
    explicit Resumer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    void finish(std::optional<T> value, std::exception_ptr error) const
    {
        if (m_state->finished.exchange(true))
            return;
        m_state->value = std::move(value);
        m_state->error = std::move(error);
        auto state = m_state;
        MainQueue::post([state] { state->handle.resume(); });
    }

    std::shared_ptr<State> m_state;
};

template <class T>
class CompletionAwaiter {
public:
    explicit CompletionAwaiter(std::function<void(Resumer<T>)> start) : m_start(std::move(start)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        m_start(Resumer<T>(m_state));
    }
    T await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    std::function<void(Resumer<T>)> m_start;
    std::shared_ptr<typename Resumer<T>::State> m_state = std::make_shared<typename Resumer<T>::State>();
};

template <class T>
CompletionAwaiter<T> awaitCompletion(std::function<void(Resumer<T>)> start)
{
    return CompletionAwaiter<T>(std::move(start));
}

} // namespace tolvo
