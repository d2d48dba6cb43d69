/*
 * Works out where a drop in the scene tree would land for one row, and whether the target being
 * shown is that row's to clear. treeDropTarget turns a row, a height within it and the dragged
 * lists into a target, and treeDropTargetBelongs answers the reverse question, so the two rules
 * have to change together. The delegate holds the dragged lists and the shown target by reference,
 * so they must outlive it.
 */
#include "sidebar/TreeDropRules.h"

#include <algorithm>

namespace tolvo {

// Only the fields that the kind uses take part, so two scene targets with the same id are equal
// whatever their slot or placement.
bool operator==(const TreeDropTarget& a, const TreeDropTarget& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case TreeDropTarget::Kind::layer:
        return a.id == b.id && a.placement == b.placement;
    case TreeDropTarget::Kind::scene:
        return a.id == b.id;
    case TreeDropTarget::Kind::sceneSlot:
        return a.slot == b.slot;
    }
    return false;
}

std::optional<TreeDropTarget> treeDropTarget(const TreeDropDelegate::Row& row, double y,
    const std::vector<UUID>& draggingLayerIDs, const std::vector<UUID>& draggingSceneIDs)
{
    using Kind = TreeDropDelegate::Row::Kind;
    // With 26-point rows the split is at 13: a y of 12.9 is the upper half and 13 the lower.
    const bool lowerHalf = y >= TreeMetrics::halfRow;
    if (!draggingSceneIDs.empty()) {
        switch (row.kind) {
        case Kind::layer:
        case Kind::emptyScene:
            // Both halves give the same slot: any layer row of scene 2 offers slot 3, after the
            // whole scene.
            return TreeDropTarget::sceneSlot(row.sceneIndex + 1);
        case Kind::scene:
            // Below an expanded scene row come its own children, so only a collapsed one offers
            // the slot after it.
            return TreeDropTarget::sceneSlot(lowerHalf && !row.showsChildren ? row.sceneIndex + 1 : row.sceneIndex);
        }
        return std::nullopt;
    }
    switch (row.kind) {
    case Kind::scene:
    case Kind::emptyScene:
        return TreeDropTarget::scene(row.id);
    case Kind::layer:
        // With several layers dragged, each of their rows refuses the drop, not just the one the
        // drag began on.
        if (std::find(draggingLayerIDs.begin(), draggingLayerIDs.end(), row.id) != draggingLayerIDs.end())
            return std::nullopt;
        return TreeDropTarget::layer(row.id, lowerHalf ? LayerDropPlacement::below : LayerDropPlacement::above);
    }
    return std::nullopt;
}

bool treeDropTargetBelongs(const TreeDropDelegate::Row& row, const TreeDropTarget& target)
{
    using Kind = TreeDropDelegate::Row::Kind;
    const bool isSlot = target.kind == TreeDropTarget::Kind::sceneSlot;
    switch (row.kind) {
    case Kind::layer:
        return (target.kind == TreeDropTarget::Kind::layer && target.id == row.id) || (isSlot && target.slot == row.sceneIndex + 1);
    case Kind::scene:
        return (target.kind == TreeDropTarget::Kind::scene && target.id == row.id)
            || (isSlot && (target.slot == row.sceneIndex || target.slot == row.sceneIndex + 1));
    case Kind::emptyScene:
        return (target.kind == TreeDropTarget::Kind::scene && target.id == row.id) || (isSlot && target.slot == row.sceneIndex + 1);
    }
    return false;
}

std::optional<TreeDropTarget> TreeDropDelegate::target(double y) const
{
    return treeDropTarget(row, y, draggingLayerIDs, draggingSceneIDs);
}

bool TreeDropDelegate::owns(const TreeDropTarget& shown) const
{
    return treeDropTargetBelongs(row, shown);
}

bool TreeDropDelegate::validate() const
{
    return !draggingLayerIDs.empty() || !draggingSceneIDs.empty();
}

void TreeDropDelegate::entered(double y)
{
    dropTarget = target(y);
}

void TreeDropDelegate::updated(double y)
{
    dropTarget = target(y);
}

void TreeDropDelegate::exited()
{
    if (dropTarget && owns(*dropTarget))
        dropTarget.reset();
}

bool TreeDropDelegate::performDrop(double y)
{
    bool accepted = false;
    if (validate()) {
        if (const std::optional<TreeDropTarget> at = target(y)) {
            // The target is a local copy, so it stays valid even if the callback changes the shown
            // target. Acceptance depends on a target existing, not on a callback being set.
            if (perform)
                perform(*at);
            accepted = true;
        }
    }
    dropTarget.reset();
    return accepted;
}

} // namespace tolvo
