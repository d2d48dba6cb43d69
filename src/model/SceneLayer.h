#pragma once

#include "model/DeviceLayer.h"
#include "model/TextLayer.h"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tolvo {

// One layer of a stack: a device or a text layer, identified by the layer's id. Two values are
// the same layer when they hold the same object.
class SceneLayer {
public:
    SceneLayer(std::shared_ptr<DeviceLayer> layer) : m_layer(std::move(layer)) {}
    SceneLayer(std::shared_ptr<TextLayer> layer) : m_layer(std::move(layer)) {}

    const UUID& id() const { return model().id; }
    LayerModel& model() const;

    // The held layer of that kind, or null.
    const std::shared_ptr<DeviceLayer>* device() const { return std::get_if<std::shared_ptr<DeviceLayer>>(&m_layer); }
    const std::shared_ptr<TextLayer>* text() const { return std::get_if<std::shared_ptr<TextLayer>>(&m_layer); }
    DeviceLayer* deviceLayer() const;
    TextLayer* textLayer() const;

    // A text layer's link; a device's screen link only while its screen shows the linked image.
    std::optional<DataLink> link() const;

    // The same kind of layer with every stored field copied, under `newID`.
    SceneLayer copy(const UUID& newID) const;

    friend bool operator==(const SceneLayer& a, const SceneLayer& b) { return &a.model() == &b.model(); }

private:
    std::variant<std::shared_ptr<DeviceLayer>, std::shared_ptr<TextLayer>> m_layer;
};

// The ids of `layers`, in their order.
std::vector<UUID> layerIDs(const std::vector<SceneLayer>& layers);

} // namespace tolvo
