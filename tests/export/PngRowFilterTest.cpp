#include "export/PngRowFilter.h"
#include "export/PngWriter.h"
#include "support/PngPixelCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tolvo;

namespace {

// Every width from 1 to 64, and 16k − 1, 16k and 16k + 1 further out: the row packer takes
// sixteen pixels a step, so these are the widths where its last step ends at, one short of and
// one past a row's end.
std::vector<int> rowFilterWidths()
{
    std::vector<int> widths;
    for (int width = 1; width <= 64; ++width)
        widths.push_back(width);
    for (int steps : { 58, 65, 161, 1024 }) {
        for (int width : { steps * 16 - 1, steps * 16, steps * 16 + 1 })
            widths.push_back(width);
    }
    return widths;
}

// Columns of random colours that change slowly from row to row, as a scaled photograph does, so
// bands pack smaller with the Up filter and a row's filter byte matters.
std::vector<std::uint8_t> photoLikePixels(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> columns(std::size_t(width) * 4);
    for (std::uint8_t& value : columns)
        value = std::uint8_t(random());
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            pixels[std::size_t(y) * columns.size() + i] = std::uint8_t(columns[i] + y / 3);
    }
    return pixels;
}

} // namespace

TEST(PngRowFilter, WritesEachRowIntoItsOwnBytesOnlyAtEveryWidth)
{
    // The bytes after a row are the next row's, maybe being written by another thread, or lie
    // past the end of the buffer.
    constexpr std::uint8_t untouched = 0xA5;
    constexpr std::size_t margin = 64;
    std::mt19937 random(11);
    for (const int width : rowFilterWidths()) {
        std::vector<std::uint8_t> rows(std::size_t(width) * 8);
        for (std::uint8_t& byte : rows)
            byte = std::uint8_t(random());
        const std::uint8_t* above = rows.data();
        const std::uint8_t* row = rows.data() + std::size_t(width) * 4;
        for (const PngRowFilter filter : { PngRowFilter::none, PngRowFilter::up }) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", filter " << int(filter));
            const std::size_t rowBytes = 1 + std::size_t(width) * 3;
            std::vector<std::uint8_t> out(rowBytes + margin, untouched);
            filterPngRow(out.data(), row, above, width, filter);

            ASSERT_EQ(out[0], std::uint8_t(filter));
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const std::size_t source = std::size_t(x) * 4 + std::size_t(2 - c);
                    const std::uint8_t expected = std::uint8_t(row[source] - (filter == PngRowFilter::up ? above[source] : 0));
                    ASSERT_EQ(out[1 + std::size_t(x) * 3 + std::size_t(c)], expected) << "pixel " << x << ", channel " << c;
                }
            }
            for (std::size_t i = rowBytes; i < out.size(); ++i)
                ASSERT_EQ(out[i], untouched) << (i - rowBytes) << " bytes after the row";
        }
    }
}

TEST(PngRowFilter, ImagesOfEveryWidthInBandsOnEveryWorkerDecodeToTheirPixels)
{
    // Every row a band of its own, so each row boundary is a band boundary and neighbouring rows
    // are written on different workers at once; and a few bands of uneven size.
    constexpr int height = 33;
    for (const int width : rowFilterWidths()) {
        const std::vector<std::uint8_t> pixels = photoLikePixels(width, height, unsigned(width));
        for (const std::size_t bands : { std::size_t(height), std::size_t(4), std::size_t(0) }) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", bands " << bands);
            const std::vector<std::uint8_t> png = PngWriter::encodeBGRX(pixels.data(), width, height, bands);
            ASSERT_NO_FATAL_FAILURE(tolvo::test::expectPngDecodesToPixels(png, pixels, width, height));
        }
    }
}
