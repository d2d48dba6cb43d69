#pragma once

#include "platform/async/Awaitables.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tolvo {

// The result of work that is already running, awaited later by one task: lets a task start work
// on the pool, do something else meanwhile, and then wait for it. Awaited at most once.
template <class T>
class Future {
public:
    Future() : m_state(std::make_shared<State>()) {}

    // Called once by the work, on any thread.
    void set(T value) const { settle(std::move(value), nullptr); }
    void fail(std::exception_ptr error) const { settle(std::nullopt, std::move(error)); }

    // An awaiter for the value (or the error); the awaiting task continues on the main thread.
    CompletionAwaiter<T> result() const
    {
        return CompletionAwaiter<T>([state = m_state](Resumer<T> resume) {
            std::unique_lock lock(state->mutex);
            if (!state->settled) {
                state->waiter = std::move(resume);
                return;
            }
            lock.unlock();
            deliver(*state, resume);
        });
    }

private:
    struct State {
        std::mutex mutex;
        bool settled = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::optional<Resumer<T>> waiter;
    };

    static void deliver(State& state, const Resumer<T>& resume)
    {
        if (state.error)
            resume.fail(state.error);
        else
            resume(std::move(*state.value));
    }

    void settle(std::optional<T> value, std::exception_ptr error) const
    {
        std::optional<Resumer<T>> waiter;
        {
            std::lock_guard lock(m_state->mutex);
            if (m_state->settled)
                return;
            m_state->settled = true;
            m_state->value = std::move(value);
            m_state->error = std::move(error);
            waiter = std::exchange(m_state->waiter, std::nullopt);
        }
        if (waiter)
            deliver(*m_state, *waiter);
    }

    std::shared_ptr<State> m_state;
};

} // namespace tolvo
