#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tolvo {

// A pending call scheduled on a `Clock`; cancelled when cancelled or destroyed.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void cancel() = 0;
};

// A monotonic clock that can call back after a delay on the main thread. The app uses the
// steady clock; tests use a `ManualClock` and move time on by hand instead of sleeping.
class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    // Main thread: calls `action` on the main thread once `delay` has passed, unless the
    // returned timer has been cancelled or destroyed by then.
    virtual std::unique_ptr<ClockTimer> schedule(Duration delay, std::function<void()> action) = 0;

    // The process's steady clock, with Qt timers on the main thread's event loop.
    static std::shared_ptr<Clock> steady();
};

} // namespace tolvo
