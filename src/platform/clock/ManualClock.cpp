#include "platform/clock/ManualClock.h"

#include <algorithm>

namespace tolvo {

class ManualClock::Timer final : public ClockTimer {
public:
    explicit Timer(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~Timer() override { cancel(); }
    void cancel() override
    {
        if (auto entry = m_entry.lock())
            entry->cancelled = true;
    }

private:
    std::weak_ptr<Entry> m_entry;
};

std::unique_ptr<ClockTimer> ManualClock::schedule(Duration delay, std::function<void()> action)
{
    auto entry = std::make_shared<Entry>(Entry { m_now + std::max(delay, Duration::zero()), m_nextOrder++, std::move(action) });
    m_entries.push_back(entry);
    return std::make_unique<Timer>(entry);
}

void ManualClock::advance(Duration duration)
{
    const TimePoint end = m_now + duration;
    for (;;) {
        std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        if (next == m_entries.end() || (*next)->due > end)
            break;
        std::shared_ptr<Entry> entry = *next;
        m_entries.erase(next);
        m_now = std::max(m_now, entry->due);
        entry->cancelled = true;
        entry->action();
    }
    m_now = end;
}

std::size_t ManualClock::pendingCount() const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry->cancelled; }));
}

} // namespace tolvo
