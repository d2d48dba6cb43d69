#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

namespace {

// Puts detached layers into `target` as one block at `index`, with their customized copies, and
// selects them there.
void insertDetachedLayers(MockupDocument& document, const MockupDocument::DetachedLayers& detached, MockupScene& target, std::size_t index)
{
    MockupScene::LayerList stack = target.layers();
    stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(index), detached.layers.begin(), detached.layers.end());
    target.setLayers(stack);
    for (const auto& [modeID, fork] : detached.forks)
        target.setFork(fork, modeID);
    document.selectLayers(detached.layers, target);
}

} // namespace

void MockupDocument::addDeviceLayer()
{
    if (!modes->isBaseModeActive())
        return;
    const auto primary = scene(selectedSceneID.get());
    if (!primary)
        return;
    const MockupScene::LayerList stack = primary->layers();
    const auto devices = std::count_if(stack.begin(), stack.end(), [](const SceneLayer& layer) { return layer.deviceLayer() != nullptr; });
    // Each further device stands a little to the right of the previous default place.
    auto device = MockupScene::makeDefaultDeviceLayer();
    DeviceTransform placement = device->transform.peek();
    placement.translate(glm::vec3(0.35f * static_cast<float>(devices), 0.0f, 0.0f));
    device->transform.set(placement);
    addLayer(SceneLayer(std::move(device)), *primary);
}

void MockupDocument::addTextLayer()
{
    if (!modes->isBaseModeActive())
        return;
    if (const auto primary = scene(selectedSceneID.get()))
        addLayer(SceneLayer(primary->makeTextLayer()), *primary);
}

void MockupDocument::addLayer(const SceneLayer& layer, MockupScene& target)
{
    const std::optional<UUID> anchor = selectedSceneID.get() == target.id ? selectedLayerID.get() : std::nullopt;
    target.insertLayer(layer, anchor);
    selectLayer(layer, target);
}

MockupScene::LayerList MockupDocument::duplicateLayers(const MockupScene::LayerList& layers)
{
    if (!modes->isBaseModeActive() || layers.empty())
        return {};
    const auto target = sceneContainingLayer(layers.front().id());
    if (!target)
        return {};
    // The list may be the scene's own stack, which each copy replaces.
    const MockupScene::LayerList sources = layers;
    std::unordered_set<UUID> copyIDs;
    for (const SceneLayer& layer : sources) {
        if (auto copy = duplicateLayer(layer, *target))
            copyIDs.insert(copy->id());
    }
    MockupScene::LayerList copies;
    for (const SceneLayer& layer : target->layers()) {
        if (copyIDs.contains(layer.id()))
            copies.push_back(layer);
    }
    selectLayers(copies, *target);
    return copies;
}

std::optional<SceneLayer> MockupDocument::duplicateLayer(const SceneLayer& layer, MockupScene& target)
{
    // The id is kept apart: `layer` may be an element of the stack that inserting rewrites.
    const UUID sourceID = layer.id();
    const auto base = target.findBaseLayer(sourceID);
    if (!base)
        return std::nullopt;
    const UUID copyID;
    const SceneLayer copy = base->copy(copyID);
    target.insertLayer(copy, sourceID);
    // The copy is customized in exactly the modes its source is.
    for (const UUID& modeID : target.forkModeIDs(sourceID))
        target.setFork(target.forks.get().at(modeID).at(sourceID).copy(copyID), modeID);
    return copy;
}

std::shared_ptr<MockupScene> MockupDocument::sceneContainingLayer(const UUID& layerID) const
{
    for (const auto& candidate : scenes.get()) {
        if (candidate->findLayer(layerID))
            return candidate;
    }
    return nullptr;
}

void MockupDocument::deleteLayers(const MockupScene::LayerList& layers)
{
    if (!modes->isBaseModeActive() || layers.empty())
        return;
    const std::vector<UUID> idList = layerIDs(layers);
    const std::unordered_set<UUID> ids(idList.begin(), idList.end());

    // Afterwards the layer right below the lowest deleted one is selected in the primary scene.
    std::shared_ptr<MockupScene> planned;
    std::size_t lowest = 0;
    if (const auto selected = selectedLayerID.get(); selected && ids.contains(*selected)) {
        if (const auto primary = scene(selectedSceneID.get())) {
            const MockupScene::LayerList stack = primary->layers();
            const auto found = std::find_if(stack.begin(), stack.end(), [&](const SceneLayer& layer) { return ids.contains(layer.id()); });
            if (found != stack.end()) {
                planned = primary;
                lowest = static_cast<std::size_t>(found - stack.begin());
            }
        }
    }

    for (const auto& each : scenes.get()) {
        MockupScene::LayerList kept = each->layers();
        std::erase_if(kept, [&](const SceneLayer& layer) { return ids.contains(layer.id()); });
        each->setLayers(kept);
    }

    if (!planned) {
        repairSelection();
        return;
    }
    const MockupScene::LayerList remaining = planned->layers();
    if (remaining.empty())
        select(planned->id, std::nullopt);
    else
        select(planned->id, remaining[lowest > 0 ? lowest - 1 : 0].id());
}

void MockupDocument::setLayersVisible(bool visible, const MockupScene::LayerList& layers)
{
    if (layers.empty())
        return;
    const auto target = sceneContainingLayer(layers.front().id());
    if (!target || !requestLayerEdit(layerIDs(layers), *target))
        return;
    for (const SceneLayer& layer : layers) {
        if (const auto shown = target->findLayer(layer.id()))
            shown->model().isVisible.set(visible);
    }
}

void MockupDocument::setLayersLocked(bool locked, const MockupScene::LayerList& layers)
{
    for (const SceneLayer& layer : layers) {
        const auto owner = sceneContainingLayer(layer.id());
        const MockupScene::LayerList versions = owner ? owner->layerVariants(layer.id()) : MockupScene::LayerList { layer };
        for (const SceneLayer& version : versions)
            version.model().isLocked.set(locked);
    }
}

void MockupDocument::moveSelectedLayers(LayerMove move)
{
    if (!modes->isBaseModeActive())
        return;
    if (const auto primary = scene(selectedSceneID.get()))
        primary->moveLayers(selectedLayerIDs.get(), move);
}

bool MockupDocument::canMoveSelectedLayers(LayerMove move) const
{
    if (!modes->isBaseModeActive() || selectedLayerIDs.get().empty())
        return false;
    const auto primary = scene(selectedSceneID.get());
    return primary && primary->canMoveLayers(selectedLayerIDs.get(), move);
}

MockupDocument::DetachedLayers MockupDocument::detachLayers(std::vector<UUID> layerIDs)
{
    const std::unordered_set<UUID> ids(layerIDs.begin(), layerIDs.end());
    DetachedLayers detached;
    for (const auto& each : scenes.get()) {
        for (const SceneLayer& layer : each->baseLayers.get()) {
            if (ids.contains(layer.id()))
                detached.layers.push_back(layer);
        }
        for (const auto& [modeID, entry] : each->forks.get()) {
            for (const auto& [layerID, fork] : entry) {
                if (ids.contains(layerID))
                    detached.forks.emplace_back(modeID, fork);
            }
        }
        MockupScene::LayerList kept = each->layers();
        std::erase_if(kept, [&](const SceneLayer& layer) { return ids.contains(layer.id()); });
        each->setLayers(kept);
    }
    return detached;
}

void MockupDocument::moveLayers(std::vector<UUID> layerIDs, LayerDropPlacement placement, UUID targetLayerID)
{
    if (!modes->isBaseModeActive() || std::find(layerIDs.begin(), layerIDs.end(), targetLayerID) != layerIDs.end())
        return;
    const auto target = sceneContainingLayer(targetLayerID);
    if (!target)
        return;
    const DetachedLayers detached = detachLayers(std::move(layerIDs));
    if (detached.layers.empty())
        return;
    // The target stays where it is; should it be gone all the same, the layers go on top.
    const std::size_t count = target->layers().size();
    const auto at = target->indexOfLayer(targetLayerID);
    const std::size_t index = !at ? count : placement == LayerDropPlacement::above ? *at + 1 : *at;
    insertDetachedLayers(*this, detached, *target, index);
}

void MockupDocument::moveLayersToScene(std::vector<UUID> layerIDs, MockupScene& target)
{
    if (!modes->isBaseModeActive())
        return;
    // A scene that is no longer part of the document (undo replaces every scene) would take the
    // layers out of the project.
    const SceneList& list = scenes.get();
    if (std::none_of(list.begin(), list.end(), [&](const auto& candidate) { return candidate.get() == &target; }))
        return;
    const DetachedLayers detached = detachLayers(std::move(layerIDs));
    if (!detached.layers.empty())
        insertDetachedLayers(*this, detached, target, target.layers().size());
}

} // namespace tolvo
