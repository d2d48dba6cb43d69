#pragma once

#include "platform/image/RGBAImage.h"

#include <QImage>
#include <optional>

namespace tolvo {

// Redraws `image` at its own pixel size as 8-bit sRGB RGBA with premultiplied alpha, converting
// its colours when it carries a colour space other than sRGB. An image whose colour space cannot
// be converted keeps its pixel values. Nothing for a null image or when memory runs out.
std::optional<RGBAImage> makeRGBA8Image(const QImage& image);

} // namespace tolvo
