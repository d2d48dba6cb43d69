#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tolvo {

// A bitmap in the one layout drawing and texturing expect: 8-bit sRGB, premultiplied alpha
// stored last, rows of exactly 4 × width bytes, top row first (bytes R, G, B, A in memory).
struct RGBAImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::size_t bytesPerRow() const { return std::size_t(width) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return bytes.data() + std::size_t(y) * bytesPerRow() + std::size_t(x) * 4; }

    friend bool operator==(const RGBAImage&, const RGBAImage&) = default;
};

} // namespace tolvo
