#pragma once

#include "model/MockupDocument.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

class SceneExportController;

// How many characters of a name (a mode's, as "Customize for …" says it) a menu item or a button
// shows: a whole long name would make the menu as wide as the screen and run out of its dialog.
inline constexpr std::size_t shownNameLength = 24;
// The name cut to `shownNameLength` characters and "…", no space left before it; a name no
// longer is whole.
std::string shortenedName(std::string_view name);

// One item of a row's menu, before it becomes a platform menu item.
struct TreeMenuItem {
    enum class Kind { action, separator };

    Kind kind = Kind::action;
    std::string title;
    std::string systemImage;
    bool isEnabled = true;
    bool isDestructive = false;
    std::function<void()> action;

    static TreeMenuItem separator() { return { Kind::separator, {}, {}, true, false, {} }; }
};

// The context menu of a scene row and of a layer row (after the row's own "Rename"). The items
// act on the row's targets as they are when the menu opens, found again by id when an item runs,
// so a scene or layer deleted meanwhile is skipped.
std::vector<TreeMenuItem> sceneContextMenu(MockupDocument& document, SceneExportController& exporter, const MockupScene& scene);
std::vector<TreeMenuItem> layerContextMenu(MockupDocument& document, const MockupScene& scene, const SceneLayer& layer);

// The items of a scene row's add menu; `expand` opens the scene in the tree.
std::vector<TreeMenuItem> sceneAddMenu(MockupDocument& document, const MockupScene& scene, std::function<void(const UUID&)> expand);

// A badge of a layer row.
struct LayerBadge {
    enum class Kind {
        customizedElsewhere, // the base mode is shown; other modes customize the layer
        customizedHere, // the shown mode customizes the layer; clicking resets it
        overflow,
        link,
    };

    Kind kind;
    std::string systemImage;
    std::string tooltip;
    std::string accessibleName;

    friend bool operator==(const LayerBadge&, const LayerBadge&) = default;
};

// The badges of a layer row, in their order.
std::vector<LayerBadge> layerBadges(const MockupDocument& document, const MockupScene& scene, const SceneLayer& layer);

// Returns the layers of `sceneID` named by `layerIDs` to their base version in the active mode,
// then re-applies the links; nothing while the base mode is active.
void resetSceneTreeLayers(MockupDocument& document, const UUID& sceneID, const std::vector<UUID>& layerIDs);
// Customizes those layers for the active mode where they are not yet; nothing in the base mode.
void customizeSceneTreeLayers(MockupDocument& document, const UUID& sceneID, const std::vector<UUID>& layerIDs);

// The scenes and the layers of one scene that still exist under these ids.
MockupDocument::SceneList existingScenes(const MockupDocument& document, const std::vector<UUID>& sceneIDs);
MockupScene::LayerList existingLayers(const MockupScene& scene, const std::vector<UUID>& layerIDs);
std::vector<UUID> sceneIDs(const MockupDocument::SceneList& scenes);

// Writes the lock or visibility to every scene still named by `sceneIDs` (stored only where it
// differs).
void setSceneTreeScenesLocked(MockupDocument& document, const std::vector<UUID>& sceneIDs, bool locked);
void setSceneTreeScenesVisible(MockupDocument& document, const std::vector<UUID>& sceneIDs, bool visible);

} // namespace tolvo
