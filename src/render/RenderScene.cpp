/*
 * Copies a document scene into a plain value the renderer can draw, reading each property's
 * current value once and keeping the layer order. Later edits to the document need a new call to
 * show up.
 */
#include "render/RenderScene.h"

#include "model/DeviceLayer.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"

namespace tolvo {

RenderScene RenderScene::from(const MockupScene& scene, EditedText editedText)
{
    RenderScene result;
    const SceneSize size = scene.size.get();
    result.size = { double(size.width), double(size.height) };
    result.background = scene.background.get();
    result.lighting = scene.lighting.get();
    for (const SceneLayer& layer : scene.layers()) {
        if (const DeviceLayer* device = layer.deviceLayer()) {
            Device drawn { device->id, device->spec.get(), device->transform.get(), device->appearance.get(),
                           device->screenFinish.get(), device->displayedScreenImage() };
            // Hidden layers are copied too, with their flag, so skipping them is left to whoever
            // draws the result.
            result.layers.push_back({ std::move(drawn), device->isVisible.get() });
        } else if (const TextLayer* text = layer.textLayer()) {
            // Both conditions must hold: by default, text being edited is still included.
            if (editedText == EditedText::leftOut && text->isEditing.get())
                continue;
            const glm::vec2 center = text->center.get();
            Text drawn { text->id, text->content.get(), { center.x, center.y }, text->displayName() };
            result.layers.push_back({ std::move(drawn), text->isVisible.get() });
        }
    }
    return result;
}

} // namespace tolvo
