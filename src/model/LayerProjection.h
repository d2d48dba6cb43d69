#pragma once

#include "model/DeviceProjection.h"
#include "model/SceneLayer.h"

#include <optional>

namespace tolvo {

class MockupScene;

// The projections of the studio camera applied to the document's layers, so that outlines, hit
// tests and arranging use the same frames as the rendered image.
Rect projectedDeviceFrame(const DeviceLayer& layer, const StudioCamera& camera, double width, double height);
Point projectedDeviceCenter(const DeviceLayer& layer, const StudioCamera& camera, double width, double height);
std::optional<Point> projectedDeviceCenterInFront(const DeviceLayer& layer, const StudioCamera& camera, double width, double height);
double unrotatedDeviceWidth(const DeviceLayer& layer, const StudioCamera& camera, double width, double height);
Rect textLayerFrame(const TextLayer& layer);

// The topmost visible, unlocked layer of the scene's shown stack whose frame holds `point`
// (scene pixels). A device is hit anywhere in its projected bounds, not only on its outline.
std::optional<SceneLayer> layerAtPoint(Point point, const MockupScene& scene, const StudioCamera& camera);

} // namespace tolvo
