#pragma once

#include "platform/uuid/UUID.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace tolvo {

// Moves the elements whose id is in `ids` as one block, in their order, to the slot
// `destination` of the list as it was before the move (0 before the first element, the count
// after the last). Returns the moved elements; an empty result leaves the list untouched.
template <class T, class IdOf>
std::vector<T> moveIdentifiedElements(const std::unordered_set<UUID>& ids, std::int64_t destination, std::vector<T>& list, IdOf idOf)
{
    std::vector<T> moving;
    std::vector<T> staying;
    const auto slot = static_cast<std::size_t>(std::clamp<std::int64_t>(destination, 0, static_cast<std::int64_t>(list.size())));
    std::size_t before = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ids.contains(idOf(list[i]))) {
            before += i < slot ? 1 : 0;
            moving.push_back(list[i]);
        } else {
            staying.push_back(list[i]);
        }
    }
    if (moving.empty())
        return moving;
    staying.insert(staying.begin() + static_cast<std::ptrdiff_t>(slot - before), moving.begin(), moving.end());
    list = std::move(staying);
    return moving;
}

} // namespace tolvo
