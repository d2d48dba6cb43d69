#pragma once

#include "platform/geometry/Geometry.h"

#include <array>
#include <optional>

namespace tolvo {

// The part of the full text bitmap to rasterise for a text box `frame` (scene pixels) when
// `region` of the scene is drawn at `scale` drawable pixels per scene pixel: the visible part
// with a pixel of margin, so filtering at its edges reads real text rather than the clamp.
// Nothing when the box does not show in the region.
std::optional<Rect> visibleTextPixels(const Rect& frame, const Rect& region, double scale);

// The quad of a rasterised part `pixels` (texture of `textureWidth` × `textureHeight`) as
// fractions of the region: minX, minY, maxX, maxY, y downwards.
std::array<float, 4> textQuad(const Rect& frame, const Rect& region, double scale, const Rect& pixels,
                              int textureWidth, int textureHeight);

} // namespace tolvo
