/*
 * Observes a scene by reading its model values inside a binding, and asks for a redraw when the
 * binding runs again. Which branch the reading takes decides what is observed, so a value left
 * unread triggers nothing.
 */
#include "canvas/ViewportCoordinator.h"

#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "ui/ModelBinding.h"

namespace tolvo {

ViewportCoordinator::ViewportCoordinator(MockupDocument& document, const UUID& sceneID, std::function<void()> redraw,
                                         QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_redraw(std::move(redraw))
{
    bool first = true;
    // The first run only registers the values to observe, without counting or requesting a redraw.
    // Later runs read them again before redrawing, so layers added since are observed too.
    m_binding = ModelBinding::bind(this, [this, first]() mutable {
        if (const std::shared_ptr<MockupScene> scene = m_document.scene(m_sceneID))
            readObservedState(*scene);
        if (first) {
            first = false;
            return;
        }
        ++m_redrawCount;
        m_redraw();
    });
}

void ViewportCoordinator::readObservedState(const MockupScene& scene)
{
    (void)scene.background.get();
    (void)scene.lighting.get();
    (void)scene.size.get();
    for (const SceneLayer& layer : scene.layers()) {
        // A hidden layer contributes its visibility alone: showing it redraws, editing it while
        // hidden does not.
        if (!layer.model().isVisible.get())
            continue;
        if (const TextLayer* text = layer.textLayer()) {
            if (!text->isEditing.get()) {
                (void)text->content.get();
                (void)text->center.get();
            }
        } else if (const DeviceLayer* device = layer.deviceLayer()) {
            (void)device->spec.get();
            (void)device->transform.get();
            (void)device->appearance.get();
            (void)device->screenFinish.get();
            switch (device->screenSource.get()) {
            case ScreenSource::wallpaper:
                break;
            case ScreenSource::screenshot:
                (void)device->screenImage.get();
                break;
            case ScreenSource::linked:
                // The device's own image is observed only as the fallback for a link that has no
                // image yet.
                if (!device->linkedScreenImage.get())
                    (void)device->screenImage.get();
                break;
            }
        }
    }
}

} // namespace tolvo
