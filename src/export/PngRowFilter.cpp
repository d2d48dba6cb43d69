#include "export/PngRowFilter.h"

#include "export/DeflateCompressor.h"

#include <libdeflate.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <vector>

namespace tolvo {

namespace {

// Enough rows to see how the band's content repeats (each row against the one above), few enough
// to cost a small part of the band: both ways at the fastest level, four rows cost about a tenth of
// what the band's own deflate does.
constexpr std::size_t sampleRows = 4;

// Blue, green, red of each pixel in PNG's order, and its difference from the pixel above for Up
// (`above` null: the pixels are taken as they are).
void packRowPortable(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above, int width)
{
    for (int x = 0; x < width; ++x, row += 4, out += 3) {
        const std::uint8_t* up = above ? above + std::size_t(x) * 4 : nullptr;
        out[0] = std::uint8_t(row[2] - (up ? up[2] : 0));
        out[1] = std::uint8_t(row[1] - (up ? up[1] : 0));
        out[2] = std::uint8_t(row[0] - (up ? up[0] : 0));
    }
}

#if defined(__x86_64__)
// Sixteen pixels a step: four shuffles turn 64 bytes of BGRX into 48 of RGB. A 16-byte store
// writes 12 bytes that count and 4 that the next store overwrites; the last of the four writes
// only its 12, so a step writes nothing past its own 48 bytes: the bytes after a row belong to the
// next one, which may be another thread's band, or lie past the end of the buffer.
__attribute__((target("ssse3"))) void packRowSSSE3(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above, int width)
{
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= width; x += 16, out += 48) {
        for (int part = 0; part < 4; ++part) {
            const std::size_t at = std::size_t(x + part * 4) * 4;
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
            if (above)
                pixels = _mm_sub_epi8(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + at)));
            const __m128i packed = _mm_shuffle_epi8(pixels, order);
            if (part < 3) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + part * 12), packed);
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 36), packed);
                const std::uint32_t last = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
                std::memcpy(out + 44, &last, sizeof last);
            }
        }
    }
    packRowPortable(out, row + std::size_t(x) * 4, above ? above + std::size_t(x) * 4 : nullptr, width - x);
}

const bool hasSSSE3 = __builtin_cpu_supports("ssse3");
#endif

} // namespace

void filterPngRow(std::uint8_t* out, const std::uint8_t* row, const std::uint8_t* above, int width, PngRowFilter filter)
{
    *out++ = std::uint8_t(filter);
    if (filter != PngRowFilter::up)
        above = nullptr;
#if defined(__x86_64__)
    if (hasSSSE3)
        return packRowSSSE3(out, row, above, width);
#endif
    packRowPortable(out, row, above, width);
}

PngRowFilter chooseBandFilter(const std::uint8_t* pixels, int width, std::size_t first, std::size_t end)
{
    libdeflate_compressor* compressor = threadDeflateCompressor(1);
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
    // The fastest level finds few of the matches one row back that make unfiltered rows small at
    // the writer's level, so it favours Up: on a rendered device's body Up packs the sample 12-17 %
    // smaller there and the band 3-10 % larger at the writer's level. Rows of differences also take
    // up to twice as long to deflate. Up has to win by a quarter; where it is right, as on smooth
    // screenshots, it wins by half.
    const std::size_t none = sampleSize(PngRowFilter::none);
    return sampleSize(PngRowFilter::up) * 4 < none * 3 ? PngRowFilter::up : PngRowFilter::none;
}

} // namespace tolvo
