#pragma once

#include "inspector/SceneReference.h"

#include <memory>
#include <optional>

namespace tolvo {

class DeviceLayer;
class SceneLayer;
class TextLayer;

// The layer a section edits, held by ids and found again on every read: undo restores layers as
// new objects under the same ids, and a layer customized for the shown mode is a copy under the
// same id, so the section always writes what the document shows now.
class LayerReference {
public:
    LayerReference(std::shared_ptr<MockupDocument> document, const UUID& sceneID, const UUID& layerID)
        : m_scene(std::move(document), sceneID), m_layerID(layerID) {}

    // The scene's layer with this id as the scene shows it (read through observation), or none.
    std::optional<SceneLayer> resolve() const;
    // The same, when it is a device layer; null otherwise.
    std::shared_ptr<DeviceLayer> device() const;
    // The same, when it is a text layer; null otherwise.
    std::shared_ptr<TextLayer> text() const;

    const SceneReference& scene() const { return m_scene; }
    MockupDocument& document() const { return m_scene.document(); }
    const UUID& layerID() const { return m_layerID; }

private:
    SceneReference m_scene;
    UUID m_layerID;
};

} // namespace tolvo
