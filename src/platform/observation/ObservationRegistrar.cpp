#include "platform/observation/ObservationRegistrar.h"

#include <algorithm>

namespace tolvo {

namespace observation_detail {
thread_local Scope* currentScope = nullptr;
} // namespace observation_detail

using observation_detail::Scope;
using observation_detail::Tracking;

ObservationRegistrar::~ObservationRegistrar()
{
    for (const Observer& observer : m_observers) {
        auto& registrars = observer.tracking->registrars;
        registrars.erase(std::remove(registrars.begin(), registrars.end(), this), registrars.end());
    }
    if (m_scopeEntries == 0)
        return;
    for (Scope* scope = observation_detail::currentScope; scope; scope = scope->parent) {
        for (observation_detail::Access& access : scope->accesses) {
            if (access.registrar == this)
                access.registrar = nullptr;
        }
    }
}

void ObservationRegistrar::record(Scope& scope, ObservationKey key) const
{
    const std::uint64_t bit = std::uint64_t(1) << key;
    if (m_scopeSerial == scope.serial) {
        scope.accesses[m_scopeSlot].keys |= bit;
        return;
    }
    m_scopeSerial = scope.serial;
    m_scopeSlot = static_cast<std::uint32_t>(scope.accesses.size());
    ++m_scopeEntries;
    scope.accesses.push_back({ const_cast<ObservationRegistrar*>(this), bit });
}

bool ObservationRegistrar::addObserver(const std::shared_ptr<Tracking>& tracking, std::uint64_t keys)
{
    // One scope installs all its reads in one pass, so a repeated object shows up here as the
    // same tracking at the end of the list.
    if (!m_observers.empty() && m_observers.back().tracking == tracking) {
        m_observers.back().keys |= keys;
        return false;
    }
    m_observers.push_back({ tracking, keys });
    return true;
}

void ObservationRegistrar::removeObserver(const Tracking* tracking)
{
    auto it = std::find_if(m_observers.begin(), m_observers.end(),
        [tracking](const Observer& observer) { return observer.tracking.get() == tracking; });
    if (it != m_observers.end())
        m_observers.erase(it);
}

void ObservationRegistrar::disarm(Tracking& tracking)
{
    tracking.armed = false;
    std::vector<ObservationRegistrar*> registrars = std::move(tracking.registrars);
    tracking.registrars.clear();
    for (ObservationRegistrar* registrar : registrars)
        registrar->removeObserver(&tracking);
}

void ObservationRegistrar::willSet(ObservationKey key)
{
    const std::uint64_t bit = std::uint64_t(1) << key;
    if (std::none_of(m_observers.begin(), m_observers.end(), [bit](const Observer& o) { return o.keys & bit; }))
        return;

    std::vector<std::shared_ptr<Tracking>> firing;
    for (const Observer& observer : m_observers) {
        if (observer.keys & bit)
            firing.push_back(observer.tracking);
    }
    // Every observer is disarmed before any handler runs, so a handler that changes this
    // object again, or re-arms, never reaches an observer of this round a second time.
    for (const auto& tracking : firing)
        disarm(*tracking);
    // `this` may be gone once a handler has run.
    for (const auto& tracking : firing) {
        if (!tracking->onChange)
            continue;
        std::function<void()> handler = std::move(tracking->onChange);
        tracking->onChange = nullptr;
        handler();
    }
}

} // namespace tolvo
