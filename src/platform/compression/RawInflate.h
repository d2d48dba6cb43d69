#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace tolvo {

// A raw DEFLATE stream that does not decompress.
class DecompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InflateResult {
    // At most the expected number of bytes; the rest of a longer stream is only counted.
    std::vector<std::uint8_t> bytes;
    // The full length of the decompressed stream.
    std::uint64_t inflatedLength = 0;
};

// Decompresses a raw DEFLATE stream (no zlib or gzip wrapper). Memory grows with the data
// actually produced, never beyond `expectedLength`, so a wrong length in a file header
// cannot make it allocate more than the stream holds.
InflateResult inflateRaw(std::span<const std::uint8_t> compressed, std::uint64_t expectedLength);

} // namespace tolvo
