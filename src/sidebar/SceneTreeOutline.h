#pragma once

#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/uuid/UUID.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace tolvo {

class MockupDocument;

// One row of the scene tree's outline, in the order shown: a scene, then (while it is expanded)
// its layers topmost first, or its "Empty scene" row.
struct SceneTreeEntry {
    enum class Kind { scene, emptyScene, layer };

    Kind kind = Kind::scene;
    std::int64_t sceneIndex = 0;
    UUID sceneID { UUID::Bytes {} };
    // The layer of a layer row.
    UUID layerID { UUID::Bytes {} };

    // The id the row is known by: its layer's, or its scene's.
    const UUID& id() const { return kind == Kind::layer ? layerID : sceneID; }
    friend bool operator==(const SceneTreeEntry&, const SceneTreeEntry&) = default;
};

// The rows of the outline, with the layers as each scene's shown mode resolves them.
std::vector<SceneTreeEntry> sceneTreeOutline(const MockupDocument& document, const std::unordered_set<UUID>& collapsedScenes);

// The row that takes over the keyboard when the row `goneID` of the outline `before` is not in
// `after` (deleted, undone or folded away): the first row after it that still stands when that is
// a layer of its scene (for a layer) or a scene (for a scene), else the nearest row before it that
// still stands; none when no row of `before` stands.
std::optional<UUID> sceneTreeRowInPlaceOf(const std::vector<SceneTreeEntry>& before, const std::vector<SceneTreeEntry>& after, const UUID& goneID);

// The vertical layout of the outline: rows of 26 points, 1 point apart, 6 points of padding above
// and below the stack.
namespace SceneTreeLayout {
inline constexpr int rowHeight = 26;
inline constexpr int rowSpacing = 1;
inline constexpr int verticalPadding = 6;
inline constexpr int horizontalPadding = 8;
inline constexpr int rowTop(std::int64_t index) { return int(verticalPadding + index * (rowHeight + rowSpacing)); }
inline constexpr int contentHeight(std::int64_t rowCount)
{
    return rowCount == 0 ? 2 * verticalPadding : int(2 * verticalPadding + rowCount * rowHeight + (rowCount - 1) * rowSpacing);
}
// The row at `y` in the content, or none in the padding and the gaps between rows.
std::optional<std::int64_t> rowAt(int y, std::int64_t rowCount);
} // namespace SceneTreeLayout

// What an action started on a row acts on: the whole selection when the row is selected, else
// the row's own scene or layer.
MockupDocument::SceneList sceneTreeSceneTargets(const MockupDocument& document, const MockupScene& scene);
MockupScene::LayerList sceneTreeLayerTargets(const MockupDocument& document, const SceneLayer& layer);

} // namespace tolvo
