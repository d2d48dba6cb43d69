#pragma once

#include <cstdint>
#include <vector>

namespace tolvo {

// An sRGB bitmap with premultiplied alpha, bytes blue, green, red, alpha per pixel, rows of
// exactly 4 × width bytes, top row first.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};

} // namespace tolvo
