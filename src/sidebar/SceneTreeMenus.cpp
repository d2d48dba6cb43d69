/*
 * Builds the menus and badges of the scene tree's rows as plain data and carries out the edits
 * they start. Titles, the direction of Lock and Hide, and the enabled states are fixed while a
 * menu is built. The actions hold ids rather than scenes or layers and look them up in the
 * document when they run. The document, and for scenes the exporter, are captured by reference, so
 * both must outlive the returned items. Reset and customize look at the active mode again when
 * they run, not when the menu opened.
 */
#include "sidebar/SceneTreeMenus.h"

#include "export/ui/SceneExportController.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeOutline.h"

#include <algorithm>

namespace tolvo {

namespace {

// Leaves the kind at `action` and isDestructive at false; a caller that wants a destructive item
// sets that flag on the result.
TreeMenuItem treeMenuAction(std::string title, std::function<void()> action, bool enabled = true, std::string systemImage = {})
{
    TreeMenuItem item;
    item.title = std::move(title);
    item.action = std::move(action);
    item.isEnabled = enabled;
    item.systemImage = std::move(systemImage);
    return item;
}

// The layers named by `layerIDs` in the scene `sceneID`, as they are when an item runs.
MockupScene::LayerList treeMenuLayers(const MockupDocument& document, const UUID& sceneID, const std::vector<UUID>& layerIDs)
{
    // A scene that has gone gives an empty list, which the callers test before they hand it to the
    // document.
    const auto scene = document.scene(sceneID);
    return scene ? existingLayers(*scene, layerIDs) : MockupScene::LayerList {};
}

} // namespace

std::string shortenedName(std::string_view name)
{
    bool cut = false;
    const std::string start = graphemePrefix(name, shownNameLength, &cut);
    // Only a cut name is trimmed: if the limit falls just after a space, the result is "word…" and
    // not "word …", while a name that fits keeps its own spaces.
    return cut ? trimmingWhitespaceAndNewlines(start) + "…" : start;
}

std::vector<UUID> sceneIDs(const MockupDocument::SceneList& scenes)
{
    std::vector<UUID> ids;
    ids.reserve(scenes.size());
    for (const auto& scene : scenes)
        ids.push_back(scene->id);
    return ids;
}

// The result follows the order of the ids, and a missing id leaves no null entry, so the list can
// be shorter than `sceneIDs` or empty.
MockupDocument::SceneList existingScenes(const MockupDocument& document, const std::vector<UUID>& sceneIDs)
{
    MockupDocument::SceneList found;
    for (const UUID& id : sceneIDs) {
        if (auto scene = document.scene(id))
            found.push_back(std::move(scene));
    }
    return found;
}

MockupScene::LayerList existingLayers(const MockupScene& scene, const std::vector<UUID>& layerIDs)
{
    MockupScene::LayerList found;
    for (const UUID& id : layerIDs) {
        if (auto layer = scene.findLayer(id))
            found.push_back(*layer);
    }
    return found;
}

// Works on ids and not on the selection, so the context menu and a row's lock button can share it:
// each works out its own targets first.
void setSceneTreeScenesLocked(MockupDocument& document, const std::vector<UUID>& ids, bool locked)
{
    for (const auto& scene : existingScenes(document, ids))
        scene->isLocked.set(locked);
}

void setSceneTreeScenesVisible(MockupDocument& document, const std::vector<UUID>& ids, bool visible)
{
    for (const auto& scene : existingScenes(document, ids))
        scene->isVisible.set(visible);
}

std::vector<TreeMenuItem> sceneAddMenu(MockupDocument& document, const MockupScene& scene, std::function<void(const UUID&)> expand)
{
    // Copied out because the items can run after the `scene` reference has ended.
    const UUID sceneID = scene.id;
    auto add = [&document, sceneID, expand](bool device) {
        if (auto found = document.scene(sceneID)) {
            // The add calls take no scene, so the selection has to tell them where the new layer
            // goes; selecting must come first.
            document.selectScene(*found);
            if (device)
                document.addDeviceLayer();
            else
                document.addTextLayer();
            // The context menu passes an empty function, and then nothing unfolds; the row's add
            // button passes one that opens the scene.
            if (expand)
                expand(sceneID);
        }
    };
    return {
        treeMenuAction(localized("Add Device"), [add] { add(true); }, true, "iphone"),
        treeMenuAction(localized("Add Text"), [add] { add(false); }, true, "textformat"),
    };
}

std::vector<TreeMenuItem> sceneContextMenu(MockupDocument& document, SceneExportController& exporter, const MockupScene& scene)
{
    // The targets are settled here, once. With three scenes selected the titles say 3, and a
    // change of selection while the menu is open does not alter what the actions work on.
    const MockupDocument::SceneList targets = sceneTreeSceneTargets(document, scene);
    const std::vector<UUID> ids = sceneIDs(targets);
    // Zero when the scene is no longer in the document; the titles then use the wording for one
    // scene.
    const auto n = std::int64_t(ids.size());
    std::vector<TreeMenuItem> items;
    // Adding a layer needs one scene to put it in, so a menu for several scenes leaves these items
    // out.
    if (n < 2) {
        items = sceneAddMenu(document, scene, {});
        items.push_back(TreeMenuItem::separator());
    }
    // Export is disabled while the exporter has a session, as it stood when the menu was built.
    items.push_back(treeMenuAction(n < 2 ? localized("Export…") : localized("Export %lld Scenes…", ShownCount(n)),
        [&document, &exporter, ids] { exporter.requestExport(existingScenes(document, ids)); }, !exporter.session.get()));
    items.push_back(TreeMenuItem::separator());
    items.push_back(treeMenuAction(n < 2 ? localized("Duplicate Scene") : localized("Duplicate %lld Scenes", ShownCount(n)),
        [&document, ids] {
            if (auto found = existingScenes(document, ids); !found.empty())
                document.duplicateScenes(found);
        }));
    // The clicked scene alone sets the direction for all targets. If it is unlocked and another
    // target is locked, the item reads "Lock" and both end up locked. Capturing the value keeps
    // the action true to its title even if the scene changes before the item runs.
    const bool locked = scene.isLocked.get();
    items.push_back(treeMenuAction(localized(locked ? "Unlock" : "Lock"), [&document, ids, locked] { setSceneTreeScenesLocked(document, ids, !locked); }));
    const bool visible = scene.isVisible.get();
    items.push_back(treeMenuAction(localized(visible ? "Hide" : "Show"), [&document, ids, visible] { setSceneTreeScenesVisible(document, ids, !visible); }));
    items.push_back(TreeMenuItem::separator());
    // The document is asked about the same list of scenes that the title counts, so the enabled
    // state covers all of them and not just the clicked one.
    TreeMenuItem remove = treeMenuAction(n < 2 ? localized("Delete Scene") : localized("Delete %lld Scenes", ShownCount(n)),
        [&document, ids] {
            if (auto found = existingScenes(document, ids); !found.empty())
                document.deleteScenes(found);
        },
        document.canDeleteScenes(targets));
    remove.isDestructive = true;
    items.push_back(std::move(remove));
    return items;
}

std::vector<TreeMenuItem> layerContextMenu(MockupDocument& document, const MockupScene& scene, const SceneLayer& layer)
{
    const MockupScene::LayerList targets = sceneTreeLayerTargets(document, layer);
    const std::vector<UUID> ids = layerIDs(targets);
    // Moving takes the ids as a set while the other actions use the list, so both forms are kept
    // for capture.
    const std::unordered_set<UUID> idSet(ids.begin(), ids.end());
    const auto n = std::int64_t(ids.size());
    const UUID sceneID = scene.id;
    const DocumentModes& modes = *document.modes;
    // Duplicate, the four order items and Delete are enabled only in the base mode; Lock and Hide
    // carry no such condition.
    const bool base = modes.isBaseModeActive();
    std::vector<TreeMenuItem> items;
    if (!base) {
        const DataMode active = modes.activeMode();
        // The clicked layer decides which of the two items appears, and the item then runs over
        // all targets. If the clicked layer is customized and another target is not, the menu
        // offers the reset and passes both ids.
        if (scene.hasFork(layer.id(), active.id)) {
            items.push_back(treeMenuAction(localized("Reset to %@ Layout", shortenedName(modes.baseMode().name)),
                [&document, sceneID, ids] { resetSceneTreeLayers(document, sceneID, ids); }));
        } else {
            items.push_back(treeMenuAction(localized("Customize for %@", shortenedName(active.name)),
                [&document, sceneID, ids] { customizeSceneTreeLayers(document, sceneID, ids); }));
        }
        items.push_back(TreeMenuItem::separator());
    }
    items.push_back(treeMenuAction(n < 2 ? localized("Duplicate") : localized("Duplicate %lld Layers", ShownCount(n)),
        [&document, sceneID, ids] {
            if (auto found = treeMenuLayers(document, sceneID, ids); !found.empty())
                document.duplicateLayers(found);
        },
        base));
    // As in the scene menu, one state read from the clicked layer goes to all targets instead of
    // each layer being flipped. With the clicked layer locked, "Unlock" leaves every target
    // unlocked.
    const bool locked = layer.model().isLocked.get();
    items.push_back(treeMenuAction(localized(locked ? "Unlock" : "Lock"), [&document, sceneID, ids, locked] {
        if (auto found = treeMenuLayers(document, sceneID, ids); !found.empty())
            document.setLayersLocked(!locked, found);
    }));
    const bool visible = layer.model().isVisible.get();
    items.push_back(treeMenuAction(localized(visible ? "Hide" : "Show"), [&document, sceneID, ids, visible] {
        if (auto found = treeMenuLayers(document, sceneID, ids); !found.empty())
            document.setLayersVisible(!visible, found);
    }));
    items.push_back(TreeMenuItem::separator());
    // The order of this table is the order of the items in the menu.
    const std::pair<LayerMove, const char*> orderItems[] = {
        { LayerMove::toFront, "Bring to Front" },
        { LayerMove::forward, "Bring Forward" },
        { LayerMove::backward, "Send Backward" },
        { LayerMove::toBack, "Send to Back" },
    };
    for (const auto& [move, title] : orderItems) {
        // `move = move` gives the action its own copy, since the table is local and gone by the
        // time the item runs. The enabled state is worked out for each move separately, so one
        // direction can be disabled while another is not.
        items.push_back(treeMenuAction(localized(title),
            [&document, sceneID, idSet, move = move] {
                if (auto found = document.scene(sceneID))
                    found->moveLayers(idSet, move);
            },
            base && scene.canMoveLayers(idSet, move)));
    }
    items.push_back(TreeMenuItem::separator());
    TreeMenuItem remove = treeMenuAction(n < 2 ? localized("Delete") : localized("Delete %lld Layers", ShownCount(n)),
        [&document, sceneID, ids] {
            if (auto found = treeMenuLayers(document, sceneID, ids); !found.empty())
                document.deleteLayers(found);
        },
        base);
    remove.isDestructive = true;
    items.push_back(std::move(remove));
    return items;
}

std::vector<LayerBadge> layerBadges(const MockupDocument& document, const MockupScene& scene, const SceneLayer& layer)
{
    std::vector<LayerBadge> badges;
    const DocumentModes& modes = *document.modes;
    // A row gets at most one badge about customizing. In the base mode it names the other modes
    // that an edit here will not reach; in another mode it speaks of that mode alone and offers
    // the reset.
    if (modes.isBaseModeActive()) {
        std::vector<std::string> names;
        // Names are gathered in the order of the document's modes, and the badge appears only if
        // at least one mode has a fork of this layer.
        for (const DataMode& mode : modes.modes.get()) {
            if (scene.hasFork(layer.id(), mode.id))
                names.push_back(mode.name);
        }
        if (!names.empty()) {
            const std::string list = localizedList(names);
            badges.push_back({ LayerBadge::Kind::customizedElsewhere, "arrow.triangle.branch",
                localized("Customized in %@: changes here won’t reach those modes.", list), localized("Customized in %@", list) });
        }
    } else {
        const DataMode active = modes.activeMode();
        if (scene.hasFork(layer.id(), active.id)) {
            badges.push_back({ LayerBadge::Kind::customizedHere, "arrow.triangle.branch",
                localized("Customized for %@. Click to reset it to the %@ layout.", active.name, modes.baseMode().name),
                localized("Customized for %@; reset", active.name) });
        }
    }
    // Overflow and link are tested independently of the mode, after the customizing badge. A layer
    // can therefore have three badges at most, in this order, which matches the three badge views
    // a layer row sets up.
    if (const TextLayer* text = layer.textLayer(); text && text->content.get().isOverflowing())
        badges.push_back({ LayerBadge::Kind::overflow, "exclamationmark.triangle.fill", localized("The text doesn’t fit its box"), localized("Text doesn’t fit") });
    if (const std::optional<DataLink> link = layer.link())
        badges.push_back({ LayerBadge::Kind::link, "link", localized("Linked to %@", document.linkTitle(*link)), localized("Linked to data") });
    return badges;
}

namespace {

// The scene of a reset or customize while another mode than the base mode is shown, or null.
std::shared_ptr<MockupScene> sceneInOtherMode(const MockupDocument& document, const UUID& sceneID)
{
    return document.modes->isBaseModeActive() ? nullptr : document.scene(sceneID);
}

} // namespace

void resetSceneTreeLayers(MockupDocument& document, const UUID& sceneID, const std::vector<UUID>& layerIDs)
{
    // The mode is checked now and not when the menu was built, because the user may have gone back
    // to the base mode in between.
    const auto scene = sceneInOtherMode(document, sceneID);
    if (!scene)
        return;
    // Read once before the loop, so all the ids are reset for the same mode.
    const UUID modeID = document.modes->activeMode().id;
    for (const UUID& id : layerIDs) {
        // Without its fork the layer shows its base version again, so the links are applied anew
        // before the next id is handled.
        scene->removeFork(id, modeID);
        document.applyLinks();
    }
}

void customizeSceneTreeLayers(MockupDocument& document, const UUID& sceneID, const std::vector<UUID>& layerIDs)
{
    // Has the same guard as the reset, but applies no links afterwards.
    if (const auto scene = sceneInOtherMode(document, sceneID)) {
        const UUID modeID = document.modes->activeMode().id;
        for (const UUID& id : layerIDs)
            scene->forkLayer(id, modeID);
    }
}

} // namespace tolvo
