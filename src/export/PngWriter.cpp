#include "export/PngWriter.h"

#include "export/PngRowFilter.h"
#include "export/ZlibBand.h"
#include "platform/async/ParallelFor.h"

#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

namespace tolvo {

namespace {

constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
// About two 1290 × 2796 frames at ×2.
constexpr std::size_t keptBufferBytes = 96u << 20;
// Bands smaller than this lose more to their fresh start (no earlier bytes to refer back to) and
// to handing out than a thread gains.
constexpr std::size_t minimumBandBytes = 128u << 10;
// Rows differ in how hard they are to deflate (a flat background against a device's screen), so
// each worker gets several bands: one that finishes early takes another instead of waiting for
// the slowest. On a full-size frame, eight a worker leave the last band ending within a
// millisecond of the ideal where four left three; the size and the total work hardly change.
constexpr std::size_t bandsPerWorker = 8;

void putBigEndian(std::uint8_t* out, std::uint32_t value)
{
    out[0] = std::uint8_t(value >> 24);
    out[1] = std::uint8_t(value >> 16);
    out[2] = std::uint8_t(value >> 8);
    out[3] = std::uint8_t(value);
}

// Writes the chunk's length, type and data (already at `out + 8`) and its CRC after the data;
// returns the byte after the chunk.
std::uint8_t* finishChunk(std::uint8_t* out, const char (&type)[5], std::size_t length)
{
    putBigEndian(out, std::uint32_t(length));
    std::memcpy(out + 4, type, 4);
    const std::uint32_t crc = libdeflate_crc32(0, out + 4, length + 4);
    putBigEndian(out + 8 + length, crc);
    return out + 12 + length;
}

// How many bands of rows to filter and deflate: several per worker for a large image, fewer for
// a small one, one for a thumbnail.
std::size_t bandCount(std::size_t filteredSize)
{
    return std::min(parallelWidth() * bandsPerWorker, std::max<std::size_t>(1, filteredSize / minimumBandBytes));
}

} // namespace

std::vector<std::uint8_t> PngWriter::encodeBGRX(const std::uint8_t* pixels, int width, int height, std::size_t bands,
                                                Timings* timings)
{
    if (!pixels || width < 1 || height < 1)
        return {};
    const std::size_t rowBytes = 1 + std::size_t(width) * 3;
    const std::size_t filteredSize = rowBytes * std::size_t(height);
    // A chunk's length is a 31-bit number.
    if (filteredSize / rowBytes != std::size_t(height) || filteredSize > std::numeric_limits<std::int32_t>::max())
        return {};

    try {
        // Encoding runs on pool threads export after export; the caller keeps the buffers, so a
        // frame costs no fresh pages and no zeroing.
        thread_local std::vector<std::uint8_t> filtered;
        thread_local std::vector<std::uint8_t> compressed;
        // Buffers of a frame far above export sizes are not kept for the life of the thread.
        struct Trim {
            std::size_t size;
            ~Trim()
            {
                if (size > keptBufferBytes) {
                    filtered = {};
                    compressed = {};
                }
            }
        } trim { filteredSize };

        // Bands of whole rows, each filtered and deflated on its own thread into its own stretch
        // of `compressed`, then joined in order.
        const std::size_t wanted = std::min(bands == 0 ? bandCount(filteredSize) : bands, std::size_t(height));
        const std::size_t rowsPerBand = (std::size_t(height) + wanted - 1) / wanted;
        bands = (std::size_t(height) + rowsPerBand - 1) / rowsPerBand;
        std::vector<std::size_t> bandOffsets(bands + 1, 0);
        for (std::size_t i = 0; i < bands; ++i) {
            const std::size_t rows = std::min(rowsPerBand, std::size_t(height) - i * rowsPerBand);
            const std::size_t bound = ZlibBand::bound(rows * rowBytes, compressionLevel);
            if (bound == 0)
                return {};
            bandOffsets[i + 1] = bandOffsets[i] + bound;
        }
        filtered.resize(std::max(filtered.size(), filteredSize));
        compressed.resize(std::max(compressed.size(), bandOffsets[bands]));

        std::vector<std::optional<ZlibBand>> results(bands);
        std::uint8_t* const filteredBytes = filtered.data();
        std::uint8_t* const compressedBytes = compressed.data();
        const std::size_t sourceRow = std::size_t(width) * 4;
        const auto bandsStart = std::chrono::steady_clock::now();
        parallelFor(bands, [&](std::size_t i) {
            const std::size_t first = i * rowsPerBand;
            const std::size_t end = std::min(first + rowsPerBand, std::size_t(height));
            const PngRowFilter filter = chooseBandFilter(pixels, width, first, end);
            for (std::size_t y = first; y < end; ++y) {
                const std::uint8_t* row = pixels + y * sourceRow;
                filterPngRow(filteredBytes + y * rowBytes, row, y > 0 ? row - sourceRow : nullptr, width, filter);
            }
            const std::span<const std::uint8_t> input(filteredBytes + first * rowBytes, (end - first) * rowBytes);
            results[i] = ZlibBand::deflate(input, compressedBytes + bandOffsets[i], i + 1 == bands, compressionLevel);
        });

        const auto joinStart = std::chrono::steady_clock::now();
        if (timings)
            timings->bandsMs += std::chrono::duration<double, std::milli>(joinStart - bandsStart).count();

        std::vector<ZlibBand> deflated;
        std::size_t length = ZlibBand::headerLength + ZlibBand::trailerLength;
        for (const std::optional<ZlibBand>& band : results) {
            if (!band)
                return {};
            deflated.push_back(*band);
            length += band->length;
        }
        if (length > std::size_t(std::numeric_limits<std::int32_t>::max()))
            return {};

        constexpr std::size_t chunkOverhead = 12;
        std::vector<std::uint8_t> png(sizeof(signature) + chunkOverhead + 13 + chunkOverhead + length + chunkOverhead);
        std::uint8_t* out = png.data();
        std::memcpy(out, signature, sizeof(signature));
        out += sizeof(signature);

        std::uint8_t* header = out + 8;
        putBigEndian(header, std::uint32_t(width));
        putBigEndian(header + 4, std::uint32_t(height));
        header[8] = 8;  // bits per channel
        header[9] = 2;  // colour type: RGB
        header[10] = 0; // deflate
        header[11] = 0; // adaptive filtering
        header[12] = 0; // no interlace
        out = finishChunk(out, "IHDR", 13);

        std::uint8_t* data = out + 8;
        ZlibBand::writeHeader(data);
        data += ZlibBand::headerLength;
        for (std::size_t i = 0; i < bands; ++i) {
            std::memcpy(data, compressedBytes + bandOffsets[i], deflated[i].length);
            data += deflated[i].length;
        }
        ZlibBand::writeTrailer(deflated, data);
        out = finishChunk(out, "IDAT", length);
        out = finishChunk(out, "IEND", 0);
        if (timings)
            timings->joinMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - joinStart).count();
        return png;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace tolvo
