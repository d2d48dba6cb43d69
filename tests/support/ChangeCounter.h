#pragma once

#include "platform/observation/ObservationTracking.h"

#include <functional>

namespace tolvo::test {

// Counts the changes of whatever `read` reads, re-arming after each one, so every notification
// (not only the first) is counted.
class ChangeCounter {
public:
    explicit ChangeCounter(std::function<void()> read) : m_read(std::move(read)) { arm(); }
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    int count() const { return m_count; }

private:
    void arm()
    {
        m_handle = trackObservation(m_read, [this] {
            ++m_count;
            arm();
        });
    }

    std::function<void()> m_read;
    ObservationHandle m_handle;
    int m_count = 0;
};

} // namespace tolvo::test
