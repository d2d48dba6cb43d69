#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tolvo {

// Where the last block of a raw DEFLATE stream lies, found by reading every block's codes without
// producing the data they stand for: much quicker than inflating, which is all that joining
// streams needs.
struct DeflateBlocks {
    // In bits from the start of the stream: the last block's header (its first bit is the
    // final-block flag) and the bit after its end-of-block code.
    std::uint64_t lastHeader = 0;
    std::uint64_t end = 0;

    // Empty unless `stream` is a well-formed raw DEFLATE stream whose final block ends in its
    // last byte.
    static std::optional<DeflateBlocks> find(const std::uint8_t* stream, std::size_t length);
};

} // namespace tolvo
