#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tolvo {

// Compresses into a raw DEFLATE stream (no zlib or gzip wrapper) at the given level (0…12).
std::vector<std::uint8_t> deflateRaw(std::span<const std::uint8_t> bytes, int level = 9);

} // namespace tolvo
