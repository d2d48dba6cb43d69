#pragma once

#include "model/LayerDropPlacement.h"
#include "platform/uuid/UUID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tolvo {

// The sizes the outline's rows and its drop rules share.
namespace TreeMetrics {
inline constexpr double rowHeight = 26;
inline constexpr double indentStep = 16;
// Where a row splits into its upper and lower half for drops; exactly this counts as the lower.
inline constexpr double halfRow = rowHeight / 2;
} // namespace TreeMetrics

// Where a drop in the scene tree lands: next to a layer, on top of a scene's layers, or at an
// insertion position of the scene list (0 before the first scene, the scene count after the last).
struct TreeDropTarget {
    enum class Kind { layer, scene, sceneSlot };

    Kind kind = Kind::sceneSlot;
    UUID id { UUID::Bytes {} }; // the layer or scene; unused for a slot
    LayerDropPlacement placement = LayerDropPlacement::above; // layer targets only
    std::int64_t slot = 0; // slot targets only

    static TreeDropTarget layer(const UUID& layerID, LayerDropPlacement placement) { return { Kind::layer, layerID, placement, 0 }; }
    static TreeDropTarget scene(const UUID& sceneID) { return { Kind::scene, sceneID, LayerDropPlacement::above, 0 }; }
    static TreeDropTarget sceneSlot(std::int64_t slot) { return { Kind::sceneSlot, UUID(UUID::Bytes {}), LayerDropPlacement::above, slot }; }

    friend bool operator==(const TreeDropTarget& a, const TreeDropTarget& b);
};

// The drop rules of one row of the scene tree. The tree keeps one shown target for all rows;
// each row's delegate publishes the target under the pointer and clears it only when it owns it,
// so a row entered before the last one was left keeps its target.
struct TreeDropDelegate {
    // What the row under the pointer is.
    struct Row {
        enum class Kind { layer, scene, emptyScene };

        Kind kind = Kind::scene;
        UUID id { UUID::Bytes {} };
        // The position of the row's scene in the document's scene list.
        std::int64_t sceneIndex = 0;
        // Scene rows: whether the scene's children follow it.
        bool showsChildren = false;

        static Row layer(const UUID& layerID, std::int64_t sceneIndex) { return { Kind::layer, layerID, sceneIndex, false }; }
        static Row scene(const UUID& sceneID, std::int64_t index, bool showsChildren) { return { Kind::scene, sceneID, index, showsChildren }; }
        static Row emptyScene(const UUID& sceneID, std::int64_t index) { return { Kind::emptyScene, sceneID, index, false }; }

        friend bool operator==(const Row&, const Row&) = default;
    };

    Row row;
    const std::vector<UUID>& draggingLayerIDs;
    const std::vector<UUID>& draggingSceneIDs;
    std::optional<TreeDropTarget>& dropTarget;
    std::function<void(const TreeDropTarget&)> perform;

    // The target at `y` points from the row's top, or none.
    std::optional<TreeDropTarget> target(double y) const;
    // True when the shown target is one this row publishes.
    bool owns(const TreeDropTarget& target) const;

    bool validate() const;
    void entered(double y);
    void updated(double y);
    void exited();
    // True when the drop was accepted; the shown target is cleared either way.
    bool performDrop(double y);
};

// The target at `y` in `row` while the given lists are dragged (scenes win over layers).
std::optional<TreeDropTarget> treeDropTarget(const TreeDropDelegate::Row& row, double y,
    const std::vector<UUID>& draggingLayerIDs, const std::vector<UUID>& draggingSceneIDs);
// True when `target` is one that `row` publishes.
bool treeDropTargetBelongs(const TreeDropDelegate::Row& row, const TreeDropTarget& target);

} // namespace tolvo
