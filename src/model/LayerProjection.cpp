/*
 * Applies the projection functions for plain transforms and specs to live layers, and finds the
 * layer under a point. The overloads read a layer's current values and pass them on.
 * layerAtPoint() builds on them, so hits use the same frames as other callers; its point must be
 * in scene pixels, as the scene's own size is used for projecting.
 */
#include "model/LayerProjection.h"

#include "model/MockupScene.h"

namespace tolvo {

Rect projectedDeviceFrame(const DeviceLayer& layer, const StudioCamera& camera, double width, double height)
{
    return projectedDeviceFrame(layer.modelMatrix(), layer.spec.get(), camera, width, height);
}

Point projectedDeviceCenter(const DeviceLayer& layer, const StudioCamera& camera, double width, double height)
{
    return projectedDeviceCenter(layer.transform.get(), camera, width, height);
}

std::optional<Point> projectedDeviceCenterInFront(const DeviceLayer& layer, const StudioCamera& camera, double width, double height)
{
    return projectedDeviceCenterInFront(layer.transform.get(), camera, width, height);
}

double unrotatedDeviceWidth(const DeviceLayer& layer, const StudioCamera& camera, double width, double height)
{
    return unrotatedDeviceWidth(layer.transform.get(), layer.spec.get(), camera, width, height);
}

Rect textLayerFrame(const TextLayer& layer)
{
    const glm::vec2 center = layer.center.get();
    return textLayerFrame(Point { center.x, center.y }, layer.content.get());
}

std::optional<SceneLayer> layerAtPoint(Point point, const MockupScene& scene, const StudioCamera& camera)
{
    const SceneSize size = scene.size.get();
    const auto layers = scene.layers();
    // Larger indices lie higher in the stack, so walking backwards finds the topmost layer first.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const LayerModel& model = it->model();
        // Hidden and locked layers are passed over, which lets the point reach a layer beneath
        // them.
        if (!model.isVisible.get() || model.isLocked.get())
            continue;
        Rect frame;
        if (const DeviceLayer* device = it->deviceLayer())
            frame = projectedDeviceFrame(*device, camera, static_cast<double>(size.width), static_cast<double>(size.height));
        else
            frame = textLayerFrame(*it->textLayer());
        // The test uses the upright bounding rectangle, so a point beside a turned device's
        // outline but inside its bounds still hits it.
        if (frame.contains(point))
            return *it;
    }
    return std::nullopt;
}

} // namespace tolvo
