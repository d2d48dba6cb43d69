#pragma once

#include <cstddef>
#include <cstdint>

namespace tolvo {

// The two PNG row filters the writer uses. Rendered frames carry a fine dither that repeats in
// the pixels themselves, so rows left as they are deflate smaller and faster there; photographs
// and scaled images vary smoothly from row to row, and rows less the row above deflate far smaller.
enum class PngRowFilter : std::uint8_t { none = 0, up = 2 };

// Writes one row of `width` BGRX pixels as its filter byte and RGB bytes (3 × width), each byte
// less the one above it for `up` (`above` null on the first row: nothing above counts as zero).
void filterPngRow(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above, int width, PngRowFilter filter);

// The filter that packs rows [first, end) of the BGRX image `pixels` smaller, judged by
// deflating a few rows from the middle of the band both ways at the fastest level; `none` unless
// Up packs the sample clearly smaller.
PngRowFilter chooseBandFilter(const std::uint8_t* pixels, int width, std::size_t first, std::size_t end);

} // namespace tolvo
