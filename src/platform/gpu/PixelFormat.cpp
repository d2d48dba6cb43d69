/*
 * Answers size, kind and name questions about the pixel formats.
 */
#include "platform/gpu/PixelFormat.h"

namespace tolvo::gpu {

// The format is ignored because the four cases agree: four 8-bit channels or one 32-bit float.
std::size_t bytesPerPixel(PixelFormat)
{
    return 4;
}

bool isDepthFormat(PixelFormat format)
{
    return format == PixelFormat::depth32Float;
}

std::string toString(PixelFormat format)
{
    switch (format) {
    case PixelFormat::bgra8Unorm_srgb:
        return "bgra8Unorm_srgb";
    case PixelFormat::bgra8Unorm:
        return "bgra8Unorm";
    case PixelFormat::rgba8Unorm_srgb:
        return "rgba8Unorm_srgb";
    case PixelFormat::depth32Float:
        return "depth32Float";
    }
    return "invalid";
}

} // namespace tolvo::gpu
