#include "export/PngRowFilter.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolvo {

namespace {

// Enough rows to see how the band's content repeats, few enough to cost a small part of the band.
constexpr std::size_t sampleRows = 8;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

libdeflate_compressor* sampleCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> kept(libdeflate_alloc_compressor(1));
    return kept.get();
}

} // namespace

void filterPngRow(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above, int width, PngRowFilter filter)
{
    *out++ = std::uint8_t(filter);
    const std::uint8_t* source = row;
    if (filter == PngRowFilter::up && above) {
        // The difference is taken over whole pixels first, which vectorizes, and then packed.
        thread_local std::vector<std::uint8_t> difference;
        const std::size_t bytes = std::size_t(width) * 4;
        difference.resize(std::max(difference.size(), bytes));
        for (std::size_t i = 0; i < bytes; ++i)
            difference[i] = std::uint8_t(row[i] - above[i]);
        source = difference.data();
    }
    for (int x = 0; x < width; ++x, source += 4, out += 3) {
        out[0] = source[2];
        out[1] = source[1];
        out[2] = source[0];
    }
}

PngRowFilter chooseBandFilter(const std::uint8_t* pixels, int width, std::size_t first, std::size_t end)
{
    libdeflate_compressor* compressor = sampleCompressor();
    if (!compressor || end <= first)
        return PngRowFilter::none;
    const std::size_t rows = std::min(sampleRows, end - first);
    const std::size_t sampleFirst = first + (end - first - rows) / 2;
    const std::size_t sourceRow = std::size_t(width) * 4;
    const std::size_t rowBytes = 1 + std::size_t(width) * 3;

    thread_local std::vector<std::uint8_t> filtered;
    thread_local std::vector<std::uint8_t> deflated;
    filtered.resize(std::max(filtered.size(), rows * rowBytes));
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor, rows * rowBytes);
    deflated.resize(std::max(deflated.size(), bound));
    auto sampleSize = [&](PngRowFilter filter) {
        for (std::size_t i = 0; i < rows; ++i) {
            const std::size_t y = sampleFirst + i;
            const std::uint8_t* row = pixels + y * sourceRow;
            filterPngRow(filtered.data() + i * rowBytes, row, y > 0 ? row - sourceRow : nullptr, width, filter);
        }
        const std::size_t size = libdeflate_deflate_compress(compressor, filtered.data(), rows * rowBytes, deflated.data(), bound);
        return size == 0 ? bound : size;
    };
    const std::size_t none = sampleSize(PngRowFilter::none);
    return sampleSize(PngRowFilter::up) < none ? PngRowFilter::up : PngRowFilter::none;
}

} // namespace tolvo
