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

// A rectangle of whole pixels in a tile, origin top left.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    long long area() const { return isEmpty() ? 0 : (long long)width * height; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The pixels of a `width` × `height` tile that the devices can touch, given their projected
// bounds in the tile's pixels (each may lie partly or wholly outside): the bounds' union grown
// by a margin of two pixels for the multisampled edges, then to multiples of `granule` pixels
// within the tile, so renders of scenes laid out alike get boxes of one size and can share their
// attachments. Empty when no device shows in the tile.
PixelBox devicePixelBox(const std::vector<Rect>& bounds, int width, int height, int granule = 128);

// Whether drawing a tile as a single-sampled picture with the multisampled `box` over it beats
// multisampling all of it: only while the box leaves a fair part of the tile out.
bool compositesAroundBox(const PixelBox& box, int width, int height);

} // namespace tolvo
