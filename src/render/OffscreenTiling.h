#pragma once

#include "platform/geometry/Geometry.h"

#include <vector>

namespace tolvo {

// One tile of a large offscreen render: its pixels in the image and the part of the scene
// they show.
struct OffscreenTile {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Rect region;
};

// The largest side of one tile; bounds the multisampled attachments of a render to
// 4096 × 4096 × 4 samples, whatever the size of the image.
inline constexpr int maximumTileSide = 4096;

// Splits an image of `width` × `height` pixels showing `region` of a scene into tiles of at
// most `maximumSide` pixels a side, in rows from the top; tiles of a row or column differ in
// size by at most one pixel.
std::vector<OffscreenTile> offscreenTiles(int width, int height, const Rect& region, int maximumSide = maximumTileSide);

} // namespace tolvo
