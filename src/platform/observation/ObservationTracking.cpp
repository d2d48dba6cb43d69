#include "platform/observation/ObservationTracking.h"

#include <atomic>

namespace tolvo {

using observation_detail::Scope;
using observation_detail::Tracking;

namespace {
std::atomic<std::uint64_t> nextScopeSerial { 1 };
} // namespace

ObservationScope::ObservationScope()
{
    m_scope.parent = observation_detail::currentScope;
    m_scope.serial = nextScopeSerial.fetch_add(1, std::memory_order_relaxed);
    observation_detail::currentScope = &m_scope;
}

ObservationScope::~ObservationScope()
{
    if (m_open)
        close();
}

void ObservationScope::close()
{
    m_open = false;
    observation_detail::currentScope = m_scope.parent;
    if (Scope* outer = m_scope.parent) {
        outer->accesses.insert(outer->accesses.end(), m_scope.accesses.begin(), m_scope.accesses.end());
        return;
    }
    for (const observation_detail::Access& access : m_scope.accesses) {
        if (access.registrar)
            --access.registrar->m_scopeEntries;
    }
}

std::weak_ptr<Tracking> ObservationScope::arm(std::function<void()> onChange)
{
    auto tracking = std::make_shared<Tracking>();
    tracking->onChange = std::move(onChange);
    for (const observation_detail::Access& access : m_scope.accesses) {
        if (access.registrar && access.registrar->addObserver(tracking, access.keys))
            tracking->registrars.push_back(access.registrar);
    }
    close();
    return tracking;
}

ObservationHandle& ObservationHandle::operator=(ObservationHandle&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_tracking = std::move(other.m_tracking);
    }
    return *this;
}

void ObservationHandle::cancel()
{
    if (auto tracking = m_tracking.lock()) {
        ObservationRegistrar::disarm(*tracking);
        tracking->onChange = nullptr;
    }
    m_tracking.reset();
}

bool ObservationHandle::isArmed() const
{
    auto tracking = m_tracking.lock();
    return tracking && tracking->armed && tracking->onChange;
}

} // namespace tolvo
