/*
 * Works out the steps that turn one list of ids into another: removals, then a reorder of the kept
 * ids, then insertions. Each step's indexes refer to the list as the steps before it leave it, so
 * they must be applied in that order.
 */
#include "dataui/IdentifiedListChange.h"

#include <unordered_map>
#include <unordered_set>

namespace tolvo {

IdentifiedListChange identifiedListChange(const std::vector<UUID>& before, const std::vector<UUID>& after)
{
    IdentifiedListChange change;
    if (before == after)
        return change;
    const std::unordered_set<UUID> afterIDs(after.begin(), after.end());
    const std::unordered_set<UUID> beforeIDs(before.begin(), before.end());

    // Removed runs, from the end so each block's indexes hold while it is removed.
    std::vector<UUID> kept;
    kept.reserve(before.size());
    for (std::size_t i = before.size(); i-- > 0;) {
        if (afterIDs.contains(before[i]))
            continue;
        // Grows the block towards the start: from A B C D E to A E, the scan meets D at 3 and
        // reaches back to B, giving the block 1 to 3.
        std::size_t first = i;
        while (first > 0 && !afterIDs.contains(before[first - 1]))
            --first;
        change.removals.push_back({ first, i });
        i = first;
    }
    for (const UUID& id : before) {
        if (afterIDs.contains(id))
            kept.push_back(id);
    }

    std::vector<UUID> keptInNewOrder;
    keptInNewOrder.reserve(kept.size());
    for (const UUID& id : after) {
        if (beforeIDs.contains(id))
            keptInNewOrder.push_back(id);
    }
    // Kept ids A B C that now run C A B give the order 2, 0, 1, each number being a place in
    // `kept`.
    if (keptInNewOrder != kept) {
        std::unordered_map<UUID, std::size_t> keptIndex;
        for (std::size_t i = 0; i < kept.size(); ++i)
            keptIndex.emplace(kept[i], i);
        change.order.reserve(kept.size());
        for (const UUID& id : keptInNewOrder)
            change.order.push_back(keptIndex.at(id));
    }

    // Going upwards, every earlier item is in place when an index is used, so indexes of the final
    // list fit without adjustment.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!beforeIDs.contains(after[i]))
            change.insertions.push_back(i);
    }
    return change;
}

} // namespace tolvo
