#pragma once

// Coroutines for work that waits: a lazily started `Task<T>` that can await other tasks, GPU
// completions and work on the thread pool, and always continues on the main thread. Anything a
// task holds across a suspension should be owned by it (values or shared_ptr), never borrowed.
// Never write a capturing lambda inside a co_await expression (`co_await f([x] { … })`): GCC 12
// then destroys a copy of the lambda that it never constructed, releasing its captures twice.
// Name the lambda, or the awaitable, in a statement of its own first.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace tolvo {

namespace detail {

template <class T>
struct TaskStorage {
    std::variant<std::monostate, T, std::exception_ptr> result;
    void return_value(T value) { result.template emplace<1>(std::move(value)); }
    T take()
    {
        if (auto* error = std::get_if<2>(&result))
            std::rethrow_exception(*error);
        return std::move(std::get<1>(result));
    }
    void fail(std::exception_ptr error) { result.template emplace<2>(std::move(error)); }
};

template <>
struct TaskStorage<void> {
    std::exception_ptr error;
    void return_void() {}
    void take()
    {
        if (error)
            std::rethrow_exception(error);
    }
    void fail(std::exception_ptr e) { error = std::move(e); }
};

// Runs a task to its end without anyone awaiting it; frees itself when done.
struct DetachedTask {
    struct promise_type {
        DetachedTask get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::TaskStorage<T> {
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Finish {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept
                {
                    if (auto next = handle.promise().continuation)
                        return next;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Finish {};
        }
        void unhandled_exception() { this->fail(std::current_exception()); }
    };

    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    // Awaiting a task starts it; the awaiter continues when it ends, with its value or error.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_handle.promise().continuation = awaiting;
        return m_handle;
    }
    T await_resume() { return m_handle.promise().take(); }

    // Starts the task without awaiting it. `done` is called with a thunk that returns the value
    // or rethrows the error.
    void start(std::function<void(std::function<T()>)> done = {}) &&
    {
        runDetached(std::move(*this), std::move(done));
    }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    static detail::DetachedTask runDetached(Task task, std::function<void(std::function<T()>)> done)
    {
        std::exception_ptr error;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await task;
            } catch (...) {
                error = std::current_exception();
            }
            if (done)
                done([error] {
                    if (error)
                        std::rethrow_exception(error);
                });
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await task);
            } catch (...) {
                error = std::current_exception();
            }
            if (done) {
                auto shared = std::make_shared<std::optional<T>>(std::move(value));
                done([shared, error]() -> T {
                    if (error)
                        std::rethrow_exception(error);
                    return std::move(**shared);
                });
            }
        }
    }

    void destroy()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = {};
    }

    std::coroutine_handle<promise_type> m_handle;
};

} // namespace tolvo
