#pragma once

#include <cstddef>
#include <string>

namespace tolvo::gpu {

// The `_srgb` colour formats are sRGB-encoded in memory and read and written as linear light
// by shaders; `bgra8Unorm` is read as the values stored, whatever they encode.
enum class PixelFormat {
    bgra8Unorm_srgb,
    bgra8Unorm,
    rgba8Unorm_srgb,
    depth32Float,
};

std::size_t bytesPerPixel(PixelFormat format);
bool isDepthFormat(PixelFormat format);
// The textual form used in messages: the case name.
std::string toString(PixelFormat format);

} // namespace tolvo::gpu
