/*
 * Looks up the scene and then the layer in it on each call, and narrows the layer to one kind; a
 * missing scene, a missing layer or another kind gives an empty result that callers must test.
 */
#include "inspector/LayerReference.h"

#include "model/MockupScene.h"

namespace tolvo {

std::optional<SceneLayer> LayerReference::resolve() const
{
    const std::shared_ptr<MockupScene> scene = m_scene.resolve();
    if (!scene)
        return std::nullopt;
    return scene->findLayer(m_layerID);
}

std::shared_ptr<DeviceLayer> LayerReference::device() const
{
    const std::optional<SceneLayer> layer = resolve();
    if (!layer || !layer->device())
        return nullptr;
    return *layer->device();
}

std::shared_ptr<TextLayer> LayerReference::text() const
{
    const std::optional<SceneLayer> layer = resolve();
    if (!layer || !layer->text())
        return nullptr;
    return *layer->text();
}

} // namespace tolvo
