#pragma once

#include "model/DeviceMaterialSlot.h"
#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"
#include "platform/geometry/Geometry.h"
#include "render/MeshData.h"

#include <QImage>

#include <map>

namespace tolvo::test {

// A small software renderer for looking at device meshes without a GPU: the studio camera,
// a z-buffer, back faces culled, one directional light and each part in its material colour.
// The screen shows a uv test pattern: red grows to the right, green downward.
struct MeshPreview {
    QImage image;
    // The bounds of the pixels the device covers; null when it covers none.
    Rect silhouette = Rect::null();
};

MeshPreview renderPreview(const std::map<DeviceMaterialSlot, MeshData>& parts, const DeviceSpec& spec,
                          const DeviceTransform& transform, int width, int height);

} // namespace tolvo::test
