#pragma once

#include "model/SceneLayer.h"
#include "model/StudioCamera.h"
#include "platform/geometry/Geometry.h"

#include <array>
#include <vector>

namespace tolvo {

class MockupScene;

enum class LayerAlignment { left, horizontalCenter, right, top, verticalCenter, bottom };

inline constexpr std::array<LayerAlignment, 6> allLayerAlignments { LayerAlignment::left, LayerAlignment::horizontalCenter,
    LayerAlignment::right, LayerAlignment::top, LayerAlignment::verticalCenter, LayerAlignment::bottom };

enum class LayerDistribution { horizontal, vertical };

inline constexpr std::array<LayerDistribution, 2> allLayerDistributions { LayerDistribution::horizontal, LayerDistribution::vertical };

// A layer with its rectangle in scene pixels (origin top left, y down): a text layer's box, or
// the frame of a device as the studio camera projects it.
struct ArrangeFrame {
    SceneLayer layer;
    Rect frame;
};

// The camera that arranging measures devices with: the one the renderer and the canvas use.
inline const StudioCamera arrangingCamera {};

// The frames of `layers` in list order; devices with nothing in front of the camera are left out.
std::vector<ArrangeFrame> layerFrames(const std::vector<SceneLayer>& layers, const MockupScene& scene);

// Moves a device so that its projected frame's centre moves by (dx, dy) scene pixels: a first
// estimate in world units, then up to two corrections measured on the projected frame.
void moveDeviceLayer(DeviceLayer& layer, double dx, double dy, double sceneWidth, double sceneHeight);

} // namespace tolvo
