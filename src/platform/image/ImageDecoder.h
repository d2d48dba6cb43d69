#pragma once

#include "platform/image/RGBAImage.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tolvo {

inline constexpr int maximumDecodedPixelSize = 4096;

// Decodes the first image of an image file's bytes (PNG, JPEG, WebP, HEIF where a plugin reads
// it, TIFF, BMP or GIF), with its orientation tag applied, the longer side scaled down to at most
// `maxPixelSize` with the aspect ratio kept, as 8-bit sRGB RGBA. Nothing when the bytes are no
// such image; it never throws.
std::shared_ptr<const RGBAImage> decodeImageBytes(std::span<const std::uint8_t> bytes,
    int maxPixelSize = maximumDecodedPixelSize);

} // namespace tolvo
