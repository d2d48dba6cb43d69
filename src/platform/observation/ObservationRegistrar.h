#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tolvo {

// Identifies one observed property of an object: a small index, so that the properties an
// observer read are kept as one 64-bit mask per object.
using ObservationKey = std::uint8_t;
inline constexpr int maxObservationKeys = 64;

class ObservationRegistrar;

namespace observation_detail {

// One armed observer: its change handler and the registrars it is installed on.
struct Tracking {
    std::function<void()> onChange;
    std::vector<ObservationRegistrar*> registrars;
    bool armed = true;
};

// The reads of one object inside one tracking scope.
struct Access {
    ObservationRegistrar* registrar;
    std::uint64_t keys;
};

// A tracking scope in progress on this thread; scopes nest through `parent`.
struct Scope {
    Scope* parent = nullptr;
    std::uint64_t serial = 0;
    std::vector<Access> accesses;
};

extern thread_local Scope* currentScope;

} // namespace observation_detail

// The observers of one object. Reads register with the tracking scope of the current thread;
// a change tells each observer that read the changed property, once, and then forgets it.
// An object and its observers belong to one thread.
class ObservationRegistrar {
public:
    ObservationRegistrar() = default;
    ObservationRegistrar(const ObservationRegistrar&) = delete;
    ObservationRegistrar& operator=(const ObservationRegistrar&) = delete;
    ~ObservationRegistrar();

    // Registers a read of the property with the innermost tracking scope, when there is one.
    void access(ObservationKey key) const
    {
        if (observation_detail::Scope* scope = observation_detail::currentScope)
            record(*scope, key);
    }

    // Calls, before the new value is stored, the change handler of every observer that read
    // the property; each of them is disarmed first, so it never hears of a later change.
    void willSet(ObservationKey key);

    // How many armed observers watch this object (for diagnostics and tests).
    std::size_t observerCount() const { return m_observers.size(); }

private:
    friend class ObservationScope;
    friend class ObservationHandle;

    struct Observer {
        std::shared_ptr<observation_detail::Tracking> tracking;
        std::uint64_t keys;
    };

    void record(observation_detail::Scope& scope, ObservationKey key) const;
    bool addObserver(const std::shared_ptr<observation_detail::Tracking>& tracking, std::uint64_t keys);
    void removeObserver(const observation_detail::Tracking* tracking);
    static void disarm(observation_detail::Tracking& tracking);

    // Where this object's reads are gathered in the current scope, so repeated reads of it
    // cost one mask update instead of a new entry.
    mutable std::uint64_t m_scopeSerial = 0;
    mutable std::uint32_t m_scopeSlot = 0;
    // How many entries of open scopes name this object; it clears them when it goes.
    mutable std::uint32_t m_scopeEntries = 0;
    std::vector<Observer> m_observers;
};

} // namespace tolvo
