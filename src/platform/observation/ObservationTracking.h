#pragma once

#include "platform/observation/ObservationRegistrar.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tolvo {

// A tracking scope on the current thread, open while it lives. The reads made in it are
// installed as one observer by `arm`; a scope opened inside another also hands its reads to
// the outer one, so the outer observer hears of everything read within it.
class ObservationScope {
public:
    ObservationScope();
    ~ObservationScope();
    ObservationScope(const ObservationScope&) = delete;
    ObservationScope& operator=(const ObservationScope&) = delete;

    // Installs the reads as one observer whose handler runs once, at the first change of any
    // of them; ends the scope. Without a read nothing is installed.
    std::weak_ptr<observation_detail::Tracking> arm(std::function<void()> onChange);

private:
    void close();

    observation_detail::Scope m_scope;
    bool m_open = true;
};

// Cancels a pending change handler installed by `trackObservation`; it cancels when it goes.
class ObservationHandle {
public:
    ObservationHandle() = default;
    explicit ObservationHandle(std::weak_ptr<observation_detail::Tracking> tracking) : m_tracking(std::move(tracking)) {}
    ObservationHandle(ObservationHandle&&) noexcept = default;
    ObservationHandle& operator=(ObservationHandle&& other) noexcept;
    ObservationHandle(const ObservationHandle&) = delete;
    ObservationHandle& operator=(const ObservationHandle&) = delete;
    ~ObservationHandle() { cancel(); }

    void cancel();
    // True while the handler has neither run nor been cancelled and something it read is alive.
    bool isArmed() const;

private:
    std::weak_ptr<observation_detail::Tracking> m_tracking;
};

// Runs `apply`, registering every observed property it reads; `onChange` is then called once,
// synchronously, at the first change of any of them (before the new value is stored). Changes
// made while `apply` runs are not reported. Returns what `apply` returns.
template <class Apply>
std::invoke_result_t<Apply&> withObservationTracking(Apply&& apply, std::function<void()> onChange)
{
    ObservationScope scope;
    if constexpr (std::is_void_v<std::invoke_result_t<Apply&>>) {
        apply();
        scope.arm(std::move(onChange));
    } else {
        auto result = apply();
        scope.arm(std::move(onChange));
        return result;
    }
}

// As withObservationTracking, for an observer that may go away first: the handle cancels it.
template <class Apply>
[[nodiscard]] ObservationHandle trackObservation(Apply&& apply, std::function<void()> onChange)
{
    ObservationScope scope;
    apply();
    return ObservationHandle(scope.arm(std::move(onChange)));
}

} // namespace tolvo
