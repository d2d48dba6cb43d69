#include "model/LayerClipboard.h"
#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

bool MockupDocument::canPasteLayers() const
{
    return modes->isBaseModeActive() && scene(selectedSceneID.get()) && LayerClipboard::shared().canRead();
}

void MockupDocument::copySelectedLayers()
{
    if (const auto source = scene(selectedSceneID.get()))
        LayerClipboard::shared().write(selectedLayers(), *source);
}

void MockupDocument::cutSelectedLayers()
{
    if (!modes->isBaseModeActive())
        return;
    copySelectedLayers();
    deleteLayers(selectedLayers());
}

void MockupDocument::pasteLayers()
{
    if (!modes->isBaseModeActive())
        return;
    const auto target = scene(selectedSceneID.get());
    if (!target)
        return;
    const auto pasted = LayerClipboard::shared().read(*target);
    if (pasted.empty())
        return;
    // The pasted layers go as one block directly above the topmost selected layer, or on top.
    const auto selected = selectedLayers();
    std::optional<UUID> anchor = selected.empty() ? std::nullopt : std::optional<UUID>(selected.back().id());
    for (const SceneLayer& layer : pasted) {
        // A screenshot from another project must be found when the document is saved.
        if (const DeviceLayer* device = layer.deviceLayer(); device && device->screenImage.get())
            assetArchive.insert_or_assign(device->screenImage.get()->id, *device->screenImage.get());
        MockupScene::LayerList layers = target->layers();
        auto above = std::find_if(layers.begin(), layers.end(), [&](const SceneLayer& l) { return anchor && l.id() == *anchor; });
        layers.insert(above == layers.end() ? layers.end() : above + 1, layer);
        target->setLayers(layers);
        anchor = layer.id();
    }
    applyLinks();
    selectLayers(pasted, *target);
}

} // namespace tolvo
