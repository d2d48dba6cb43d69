#include "model/SceneLayer.h"

namespace tolvo {

LayerModel& SceneLayer::model() const
{
    return std::visit([](const auto& layer) -> LayerModel& { return *layer; }, m_layer);
}

DeviceLayer* SceneLayer::deviceLayer() const
{
    const auto* layer = device();
    return layer ? layer->get() : nullptr;
}

TextLayer* SceneLayer::textLayer() const
{
    const auto* layer = text();
    return layer ? layer->get() : nullptr;
}

std::optional<DataLink> SceneLayer::link() const
{
    if (const TextLayer* layer = textLayer())
        return layer->link.get();
    const DeviceLayer* device = deviceLayer();
    if (device->screenSource.get() != ScreenSource::linked)
        return std::nullopt;
    return device->screenLink.get();
}

SceneLayer SceneLayer::copy(const UUID& newID) const
{
    if (const TextLayer* layer = textLayer())
        return SceneLayer(layer->copy(newID));
    return SceneLayer(deviceLayer()->copy(newID));
}

std::vector<UUID> layerIDs(const std::vector<SceneLayer>& layers)
{
    std::vector<UUID> ids;
    ids.reserve(layers.size());
    for (const SceneLayer& layer : layers)
        ids.push_back(layer.id());
    return ids;
}

} // namespace tolvo
