#pragma once

#include "platform/uuid/UUID.h"

#include <cstddef>
#include <vector>

namespace tolvo {

// How a list of ids became another, as the steps an item model reports: first the removed
// blocks, then the order of the items both lists hold, then the inserted items. Item views keep
// their open editors, selection and scroll position through such steps, where a reset loses them.
struct IdentifiedListChange {
    // A run of removed items, `first` to `last` inclusive, as indexes of the list while the
    // earlier blocks of this list are still in it: the blocks run from the end to the start.
    struct Block {
        std::size_t first = 0;
        std::size_t last = 0;
        friend bool operator==(const Block&, const Block&) = default;
    };
    std::vector<Block> removals;
    // After the removals: for each index of the kept items in their new order, the index they
    // had after the removals. Empty when the kept items stay in order.
    std::vector<std::size_t> order;
    // The new list's indexes of the inserted items, ascending, to be inserted one after another.
    std::vector<std::size_t> insertions;

    bool isEmpty() const { return removals.empty() && order.empty() && insertions.empty(); }
};

// The steps from `before` to `after`; ids are unique within each list.
IdentifiedListChange identifiedListChange(const std::vector<UUID>& before, const std::vector<UUID>& after);

} // namespace tolvo
