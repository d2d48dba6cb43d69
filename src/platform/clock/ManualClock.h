#pragma once

#include "platform/clock/Clock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolvo {

// A clock whose time moves only when told, for tests: `advance` runs every call that falls due,
// in the order of their times (calls scheduled while advancing run too when they fall due).
class ManualClock final : public Clock {
public:
    TimePoint now() const override { return m_now; }
    std::unique_ptr<ClockTimer> schedule(Duration delay, std::function<void()> action) override;

    void advance(Duration duration);
    // Calls scheduled and neither run nor cancelled.
    std::size_t pendingCount() const;

private:
    struct Entry {
        TimePoint due;
        std::uint64_t order;
        std::function<void()> action;
        bool cancelled = false;
    };
    class Timer;

    TimePoint m_now {};
    std::uint64_t m_nextOrder = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

} // namespace tolvo
