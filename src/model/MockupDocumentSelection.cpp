/*
 * Holds the selection logic of a document: a primary scene and a primary layer, a set of ids
 * beside each of them, and an anchor from which range selections are measured. The select methods
 * replace the selection, the toggle methods add or drop one item, and the extend methods select
 * the run between the anchor and the clicked item. Layers are selected within the primary scene,
 * so picking several scenes clears the layer selection. After scenes or layers have been removed,
 * repairSelection drops the ids that no longer resolve and picks new primaries.
 */
#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

namespace {

// Turns an optional id into the matching set, with one element or none, so that a primary id and
// its set can be written from the same value.
std::unordered_set<UUID> only(std::optional<UUID> id)
{
    return id ? std::unordered_set<UUID> { *id } : std::unordered_set<UUID> {};
}

// Ids that occur only in `keep` are not added; the set can only shrink.
template <class Set>
void intersect(Set& set, const std::unordered_set<UUID>& keep)
{
    std::erase_if(set, [&](const UUID& id) { return !keep.contains(id); });
}

} // namespace

void MockupDocument::select(std::optional<UUID> sceneID, std::optional<UUID> layerID)
{
    // A layer cannot be selected without its scene, so the layer id is dropped when there is no
    // scene id.
    const std::optional<UUID> layer = sceneID ? layerID : std::nullopt;
    selectedSceneID.set(sceneID);
    selectedSceneIDs.set(only(sceneID));
    selectedLayerID.set(layer);
    selectedLayerIDs.set(only(layer));
}

// The lookup goes through the scene's shown stack, so in a mode with a customized copy of the
// layer that copy is returned. A stale scene or layer id gives no value.
std::optional<SceneLayer> MockupDocument::selectedLayer() const
{
    const auto layerID = selectedLayerID.get();
    if (!layerID)
        return std::nullopt;
    const auto primary = scene(selectedSceneID.get());
    if (!primary)
        return std::nullopt;
    return primary->findLayer(*layerID);
}

// The result follows the order of the document's scene list, not the order of clicks, and ids
// without a scene are skipped.
MockupDocument::SceneList MockupDocument::selectedScenes() const
{
    const auto& ids = selectedSceneIDs.get();
    SceneList result;
    for (const auto& scene : scenes.get()) {
        if (ids.contains(scene->id))
            result.push_back(scene);
    }
    return result;
}

// Walks the primary scene's shown stack, so the layers come out bottom to top whatever order they
// were selected in.
MockupScene::LayerList MockupDocument::selectedLayers() const
{
    const auto primary = scene(selectedSceneID.get());
    if (!primary)
        return {};
    const auto& ids = selectedLayerIDs.get();
    MockupScene::LayerList result;
    for (const SceneLayer& layer : primary->layers()) {
        if (ids.contains(layer.id()))
            result.push_back(layer);
    }
    return result;
}

// While any layer is selected this is false for all scenes, even the one that holds the layer,
// although selectedSceneIDs still contains that scene.
bool MockupDocument::isSceneSelected(const MockupScene& scene) const
{
    return selectedLayerIDs.get().empty() && selectedSceneIDs.get().contains(scene.id);
}

void MockupDocument::selectScene(const MockupScene& scene)
{
    selectionAnchorID = scene.id;
    // A plain click on the primary scene keeps its layers selected.
    if (selectedSceneID.get() == scene.id)
        selectedSceneIDs.set({ scene.id });
    else
        select(scene.id, std::nullopt);
}

void MockupDocument::selectLayer(const SceneLayer& layer, const MockupScene& scene)
{
    selectionAnchorID = layer.id();
    select(scene.id, layer.id());
}

// An empty list without a primary leaves the selection as it was. The primary joins the set even
// when the list lacks it; without one, the last scene of the list becomes primary. The anchor is
// not moved, which lets a range be extended again from the same end.
void MockupDocument::selectScenes(const SceneList& list, const MockupScene* primary)
{
    if (!primary && list.empty())
        return;
    const UUID primaryID = primary ? primary->id : list.back()->id;
    std::unordered_set<UUID> ids { primaryID };
    for (const auto& scene : list)
        ids.insert(scene->id);
    selectedSceneID.set(primaryID);
    selectedSceneIDs.set(std::move(ids));
    selectedLayerID.set(std::nullopt);
    selectedLayerIDs.set({});
}

// Follows the rules of selectScenes, but also narrows the scene selection to the one scene that
// holds the layers. The ids are not checked against the scene's stack.
void MockupDocument::selectLayers(const MockupScene::LayerList& list, const MockupScene& scene, const SceneLayer* primary)
{
    if (!primary && list.empty())
        return;
    const UUID primaryID = primary ? primary->id() : list.back().id();
    std::unordered_set<UUID> ids { primaryID };
    for (const SceneLayer& layer : list)
        ids.insert(layer.id());
    selectedSceneID.set(scene.id);
    selectedSceneIDs.set({ scene.id });
    selectedLayerID.set(primaryID);
    selectedLayerIDs.set(std::move(ids));
}

void MockupDocument::toggleSceneSelection(const MockupScene& scene)
{
    // Leaves layer selection first, keeping just the primary scene, so that the toggle below
    // starts from a pure scene selection.
    if (!selectedLayerIDs.get().empty())
        select(selectedSceneID.get(), std::nullopt);
    if (!selectedSceneID.get()) {
        selectScene(scene);
        return;
    }
    if (!selectedSceneIDs.get().contains(scene.id)) {
        selectedSceneIDs.mutate([&](auto& ids) { ids.insert(scene.id); });
        selectedSceneID.set(scene.id);
        selectionAnchorID = scene.id;
        return;
    }
    // The last selected scene cannot be deselected this way.
    if (selectedSceneIDs.get().size() <= 1)
        return;
    selectedSceneIDs.mutate([&](auto& ids) { ids.erase(scene.id); });
    if (selectedSceneID.get() != scene.id)
        return;
    const auto& ids = selectedSceneIDs.get();
    const SceneList& list = scenes.get();
    // The primary scene was just deselected, so the last scene in document order that is still
    // selected replaces it. With A, B and C selected and C primary, toggling C makes B primary.
    const auto last = std::find_if(list.rbegin(), list.rend(), [&](const auto& s) { return ids.contains(s->id); });
    selectedSceneID.set(last != list.rend() ? std::optional<UUID>((*last)->id) : std::nullopt);
}

void MockupDocument::extendSceneSelection(const MockupScene& scene)
{
    // With layers selected the anchor may hold a layer id, which is no use for finding a scene, so
    // the range then starts at the primary scene.
    const std::optional<UUID> anchor = selectedLayerIDs.get().empty() ? selectionAnchorID : selectedSceneID.get();
    const auto from = sceneIndex(anchor);
    const auto to = sceneIndex(scene.id);
    if (!from || !to) {
        selectScene(scene);
        return;
    }
    const SceneList& list = scenes.get();
    // The clicked scene may lie before or after the anchor, so the two indices are sorted first.
    // Both ends are included: anchor 3 and click 1 give low 1 and high 3, and the copied range
    // ends before index 4.
    const auto [low, high] = std::minmax(*from, *to);
    selectScenes(SceneList(list.begin() + static_cast<std::ptrdiff_t>(low), list.begin() + static_cast<std::ptrdiff_t>(high + 1)), &scene);
}

void MockupDocument::toggleLayerSelection(const SceneLayer& layer, const MockupScene& scene)
{
    // Adding to a layer selection works only within one scene; a click in another scene, or with
    // no layer selected yet, starts a new selection.
    if (selectedSceneID.get() != scene.id || selectedLayerIDs.get().empty()) {
        selectLayer(layer, scene);
        return;
    }
    if (!selectedLayerIDs.get().contains(layer.id())) {
        selectedLayerIDs.mutate([&](auto& ids) { ids.insert(layer.id()); });
        selectedLayerID.set(layer.id());
        selectionAnchorID = layer.id();
        return;
    }
    // The last selected layer stays selected, as the last scene does in toggleSceneSelection.
    if (selectedLayerIDs.get().size() <= 1)
        return;
    selectedLayerIDs.mutate([&](auto& ids) { ids.erase(layer.id()); });
    if (selectedLayerID.get() != layer.id())
        return;
    const auto& ids = selectedLayerIDs.get();
    const auto stack = scene.layers();
    // The stack runs bottom to top, so searching from the back finds the topmost layer that is
    // still selected.
    const auto top = std::find_if(stack.rbegin(), stack.rend(), [&](const SceneLayer& l) { return ids.contains(l.id()); });
    selectedLayerID.set(top != stack.rend() ? std::optional<UUID>(top->id()) : std::nullopt);
}

void MockupDocument::extendLayerSelection(const SceneLayer& layer, const MockupScene& scene)
{
    if (selectedSceneID.get() != scene.id) {
        selectLayer(layer, scene);
        return;
    }
    std::optional<UUID> anchor = selectionAnchorID;
    // The anchor may be a scene id or a layer that is not in this stack; the primary layer then
    // serves as the start of the range.
    if (!anchor || !scene.indexOfLayer(*anchor))
        anchor = selectedLayerID.get();
    const auto from = anchor ? scene.indexOfLayer(*anchor) : std::nullopt;
    const auto to = scene.indexOfLayer(layer.id());
    if (!from || !to) {
        selectLayer(layer, scene);
        return;
    }
    const auto stack = scene.layers();
    const auto [low, high] = std::minmax(*from, *to);
    selectLayers(MockupScene::LayerList(stack.begin() + static_cast<std::ptrdiff_t>(low), stack.begin() + static_cast<std::ptrdiff_t>(high + 1)),
        scene, &layer);
}

void MockupDocument::repairSelection()
{
    const auto primary = scene(selectedSceneID.get());
    if (!primary) {
        const SceneList& list = scenes.get();
        // The primary scene is gone, so its layer selection means nothing any more. The first
        // scene takes over, or the selection becomes empty when no scenes are left.
        select(list.empty() ? std::nullopt : std::optional<UUID>(list.front()->id), std::nullopt);
        return;
    }
    std::unordered_set<UUID> sceneIDs;
    for (const auto& s : scenes.get())
        sceneIDs.insert(s->id);
    selectedSceneIDs.mutate([&](auto& ids) { intersect(ids, sceneIDs); });

    const auto stack = primary->layers();
    std::unordered_set<UUID> layerIDs;
    for (const SceneLayer& layer : stack)
        layerIDs.insert(layer.id());
    selectedLayerIDs.mutate([&](auto& ids) { intersect(ids, layerIDs); });

    // Runs after the set has been trimmed, so the replacement is the topmost selected layer that
    // still exists. If none survived, the primary becomes empty and the next step clears the set
    // too.
    if (const auto layerID = selectedLayerID.get(); layerID && !layerIDs.contains(*layerID)) {
        const auto& ids = selectedLayerIDs.get();
        const auto top = std::find_if(stack.rbegin(), stack.rend(), [&](const SceneLayer& l) { return ids.contains(l.id()); });
        selectedLayerID.set(top != stack.rend() ? std::optional<UUID>(top->id()) : std::nullopt);
    }
    if (!selectedLayerID.get())
        selectedLayerIDs.set({});
    // Selected layers belong to the primary scene alone, so other selected scenes are dropped.
    if (!selectedLayerIDs.get().empty())
        selectedSceneIDs.set({ primary->id });
    // The primary scene must be in its own set, even if the trimming above left the set without
    // it.
    selectedSceneIDs.mutate([&](auto& ids) { ids.insert(primary->id); });
}

} // namespace tolvo
