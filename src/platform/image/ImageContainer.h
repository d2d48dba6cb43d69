#pragma once

#include <cstdint>
#include <span>

namespace tolvo {

// Whether every size an image file's container declares lies within its bytes, where that is
// cheap to see: PNG chunks, JPEG segments before the first scan, GIF colour tables and blocks,
// the RIFF chunks of WebP, the top-level boxes of HEIF, TIFF directories and the values and
// strips they point at, BMP headers, palette and pixel rows. Image readers allocate what a file
// declares before they find the data missing, so a file of a few bytes can make them allocate and
// clear gigabytes. A file that simply ends early, at a boundary of its structure, passes; bytes of
// another format pass too and are left to the readers.
bool imageContainerHoldsItsSizes(std::span<const std::uint8_t> bytes);

} // namespace tolvo
