#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tolvo {

// The drop handling of one row of a reorderable list: it turns the pointer's height in the row
// into an insertion gap (the row's own index above its middle, the next one from the middle
// down) and keeps the list's shown gap in `slot`. It takes drops only while `isActive`, that is
// while a row of its own list is being dragged.
struct ListReorderDropDelegate {
    std::int64_t index = 0;
    double rowHeight = 26;
    bool isActive = false;
    std::optional<std::int64_t>& slot;
    std::function<void(std::int64_t)> perform;

    // The gap for a pointer `y` points below the row's top; exactly half a row counts as below.
    std::int64_t slotAt(double y) const { return y < rowHeight * 0.5 ? index : index + 1; }

    bool validate() const { return isActive; }
    void entered(double y) { slot = slotAt(y); }
    // Answers whether a move is proposed.
    bool updated(double y)
    {
        slot = slotAt(y);
        return true;
    }
    // Clears the gap only when it is this row's, so leaving one row keeps what the next one set.
    void exited()
    {
        if (slot == index || slot == index + 1)
            slot.reset();
    }
    // Runs `perform` with the gap under the pointer when active; clears the gap in any case and
    // answers whether the drop was taken.
    bool performDrop(double y)
    {
        const bool taken = isActive;
        if (taken && perform)
            perform(slotAt(y));
        slot.reset();
        return taken;
    }
};

} // namespace tolvo
