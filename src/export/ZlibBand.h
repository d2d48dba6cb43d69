#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tolvo {

// One band of a zlib stream, deflated on its own so that the bands of a large buffer can be
// compressed at once on several threads and then joined in order into one valid stream (as pigz
// does): every band but the last ends on a byte boundary without the final-block flag, and the
// bands' checksums combine into the stream's.
struct ZlibBand {
    // Compressed bytes written.
    std::size_t length = 0;
    // Adler-32 of the band's input, and the input's length.
    std::uint32_t adler = 1;
    std::size_t inputLength = 0;

    // The most bytes deflate() may write for `inputLength` bytes of input.
    static std::size_t bound(std::size_t inputLength, int level);

    // Deflates `input` into `out` (room for bound() bytes) with this thread's compressor at
    // `level`. A band that is not `last` is left open for the next band to follow. Empty when
    // compression fails.
    static std::optional<ZlibBand> deflate(std::span<const std::uint8_t> input, std::uint8_t* out, bool last, int level);

    // The zlib header before the first band, and the checksum of all bands after the last.
    static constexpr std::size_t headerLength = 2;
    static constexpr std::size_t trailerLength = 4;
    static void writeHeader(std::uint8_t* out);
    static void writeTrailer(std::span<const ZlibBand> bands, std::uint8_t* out);

    // Turns the complete raw DEFLATE stream in `stream[0, length)` into one that another stream
    // can follow: clears its last block's final flag and ends it with an empty stored block at
    // the next byte boundary, growing `length` by at most openEndGrowth. False when the stream
    // does not decode to its end exactly.
    static constexpr std::size_t openEndGrowth = 5;
    static bool openEnd(std::uint8_t* stream, std::size_t& length);
};

} // namespace tolvo
