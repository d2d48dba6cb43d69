#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvo {

// A rendered picture read back from the GPU: 8-bit sRGB, bytes blue, green, red, alpha per
// pixel with alpha 255 everywhere, rows of exactly 4 × width bytes, top row first.
struct OffscreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::size_t bytesPerRow() const { return std::size_t(width) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return bytes.data() + std::size_t(y) * bytesPerRow() + std::size_t(x) * 4; }
};

// How long each phase of an offscreen render took on the GPU, when asked for; measuring
// separates the phases with waits, so the sum is a little above an unmeasured render.
struct OffscreenTimings {
    double shadowPassMs = 0;
    double scenePassMs = 0;
    double resolveMs = 0;
    double readbackMs = 0;
};

} // namespace tolvo
