/*
 * Deflates slices of a buffer into raw DEFLATE bands and supplies the header and trailer that
 * frame them as one zlib stream. A caller sizes each output buffer with bound(), calls deflate()
 * for each slice, then writes the header, the bands in input order and the trailer. The checksum
 * and input length kept in each band are what writeTrailer() combines, so it never needs the input
 * again.
 */
#include "export/ZlibBand.h"

#include "export/DeflateBlocks.h"
#include "export/DeflateCompressor.h"

#include <libdeflate.h>
#include <zlib.h>

namespace tolvo {

std::size_t ZlibBand::bound(std::size_t inputLength, int level)
{
    libdeflate_compressor* c = threadDeflateCompressor(level);
    return c ? libdeflate_deflate_compress_bound(c, inputLength) + openEndGrowth : 0;
}

std::optional<ZlibBand> ZlibBand::deflate(std::span<const std::uint8_t> input, std::uint8_t* out, bool last, int level)
{
    libdeflate_compressor* c = threadDeflateCompressor(level);
    if (!c)
        return std::nullopt;
    ZlibBand band;
    band.inputLength = input.size();
    band.adler = libdeflate_adler32(1, input.data(), input.size());
    band.length = libdeflate_deflate_compress(c, input.data(), input.size(), out, libdeflate_deflate_compress_bound(c, input.size()));
    if (band.length == 0 || (!last && !openEnd(out, band.length)))
        return std::nullopt;
    return band;
}

void ZlibBand::writeHeader(std::uint8_t* out)
{
    // Deflate with a 32 KiB window, no preset dictionary; the check bits make 0x785E a multiple
    // of 31.
    out[0] = 0x78;
    out[1] = 0x5E;
}

void ZlibBand::writeTrailer(std::span<const ZlibBand> bands, std::uint8_t* out)
{
    uLong adler = 1;
    for (const ZlibBand& band : bands)
        adler = adler32_combine64(adler, band.adler, z_off64_t(band.inputLength));
    out[0] = std::uint8_t(adler >> 24);
    out[1] = std::uint8_t(adler >> 16);
    out[2] = std::uint8_t(adler >> 8);
    out[3] = std::uint8_t(adler);
}

bool ZlibBand::openEnd(std::uint8_t* stream, std::size_t& length)
{
    const std::optional<DeflateBlocks> blocks = DeflateBlocks::find(stream, length);
    if (!blocks)
        return false;
    // The header's first bit is its final-block flag. DEFLATE fills bytes from the lowest bit, so
    // bit offset 19 is bit 3 of byte 2.
    stream[blocks->lastHeader / 8] &= std::uint8_t(~(1u << (blocks->lastHeader % 8)));

    // An empty stored block: three zero header bits, zero bits up to the byte boundary, then
    // the length 0 and its complement.
    const unsigned used = unsigned(blocks->end % 8);
    if (used != 0)
        stream[length - 1] &= std::uint8_t((1u << used) - 1);
    // With 3 bits used, the header fits in bits 3 to 5. With 6 used it spills into another byte,
    // so one more zero byte is needed.
    if (used == 0 || used > 5)
        stream[length++] = 0;
    constexpr std::uint8_t emptyLength[4] = { 0x00, 0x00, 0xFF, 0xFF };
    for (std::uint8_t byte : emptyLength)
        stream[length++] = byte;
    return true;
}

} // namespace tolvo
