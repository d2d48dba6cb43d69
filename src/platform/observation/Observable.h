#pragma once

#include "platform/observation/ObservationRegistrar.h"

#include <cassert>
#include <utility>

namespace tolvo {

// Base of the observable model objects: it owns the registrar and numbers the observed
// properties in declaration order. Observable objects have identity, so they are never copied.
class Observable {
public:
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    ObservationRegistrar& observationRegistrar() const { return m_registrar; }

protected:
    Observable() = default;
    ~Observable() = default;

    // A key for a property whose reads and changes the class reports by hand.
    ObservationKey declareObservationKey()
    {
        assert(m_keyCount < maxObservationKeys);
        return m_keyCount++;
    }

private:
    template <class, bool>
    friend class ObservedProperty;

    mutable ObservationRegistrar m_registrar;
    ObservationKey m_keyCount = 0;
};

// An observed stored property of an Observable. `get` registers the read; `set` stores the
// value, telling observers first when it differs from the stored one (or always, for
// `ObservedAlways`); `mutate` edits in place and always tells them, changed or not.
// Declared as a member initialised with the owner: `Observed<bool> isVisible { this, true };`.
template <class T, bool AlwaysNotify>
class ObservedProperty {
public:
    template <class... Args>
    explicit ObservedProperty(Observable* owner, Args&&... initial)
        : m_registrar(&owner->m_registrar)
        , m_key(owner->declareObservationKey())
        , m_value(std::forward<Args>(initial)...)
    {
    }
    ObservedProperty(const ObservedProperty&) = delete;
    ObservedProperty& operator=(const ObservedProperty&) = delete;

    const T& get() const
    {
        m_registrar->access(m_key);
        return m_value;
    }

    // The value without registering a read: for code that must not observe what it writes.
    const T& peek() const noexcept { return m_value; }

    void set(T value)
    {
        if constexpr (AlwaysNotify) {
            m_registrar->willSet(m_key);
        } else {
            // Written as "not equal" so that a NaN, which equals nothing, always notifies.
            if (!(m_value == value))
                m_registrar->willSet(m_key);
        }
        m_value = std::move(value);
    }

    template <class Edit>
    decltype(auto) mutate(Edit&& edit)
    {
        m_registrar->willSet(m_key);
        return std::forward<Edit>(edit)(m_value);
    }

    ObservationKey key() const { return m_key; }

private:
    ObservationRegistrar* m_registrar;
    ObservationKey m_key;
    T m_value;
};

template <class T>
using Observed = ObservedProperty<T, false>;

// For values without a meaningful equality, such as lists of objects: every set notifies.
template <class T>
using ObservedAlways = ObservedProperty<T, true>;

} // namespace tolvo
