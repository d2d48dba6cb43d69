#include "model/Arranging.h"

#include "model/LayerProjection.h"
#include "model/MockupScene.h"

#include <cmath>

namespace tolvo {

namespace {

constexpr float tan15 = 0.26794916f;
// The world units per pixel at the near plane, 2 · 0.1 · tan 15°, for devices closer than it.
constexpr float nearPlaneSpan = 0.053589832f;
constexpr double closeEnough = 0.25;
constexpr int maxCorrections = 2;

} // namespace

std::vector<ArrangeFrame> layerFrames(const std::vector<SceneLayer>& layers, const MockupScene& scene)
{
    const SceneSize size = scene.size.get();
    std::vector<ArrangeFrame> frames;
    for (const SceneLayer& layer : layers) {
        const Rect frame = layer.deviceLayer()
            ? projectedDeviceFrame(*layer.deviceLayer(), arrangingCamera, static_cast<double>(size.width), static_cast<double>(size.height))
            : textLayerFrame(*layer.textLayer());
        if (!frame.isNull())
            frames.push_back({ layer, frame });
    }
    return frames;
}

void moveDeviceLayer(DeviceLayer& layer, double dx, double dy, double sceneWidth, double sceneHeight)
{
    const Rect start = projectedDeviceFrame(layer, arrangingCamera, sceneWidth, sceneHeight);
    const Point goal { start.midX() + dx, start.midY() + dy };
    const float height = std::max(1.0f, static_cast<float>(sceneHeight));
    for (int corrections = 0;; ++corrections) {
        // A pixel spans more world units the farther the device stands from the camera.
        const float depth = arrangingCamera.eye.z - layer.transform.get().position.z;
        const float unitsPerPixel = depth > arrangingCamera.near ? (2 * depth * tan15) / height : nearPlaneSpan / height;
        DeviceTransform transform = layer.transform.get();
        transform.translate({ static_cast<float>(dx) * unitsPerPixel, -static_cast<float>(dy) * unitsPerPixel, 0.0f });
        layer.transform.set(transform);
        if (start.isNull())
            return;
        const Rect moved = projectedDeviceFrame(layer, arrangingCamera, sceneWidth, sceneHeight);
        if (moved.isNull())
            return;
        dx = goal.x - moved.midX();
        dy = goal.y - moved.midY();
        const bool close = std::abs(dx) < closeEnough && std::abs(dy) < closeEnough;
        if (corrections == maxCorrections || close)
            return;
    }
}

} // namespace tolvo
