/*
 * Encodes small images and checks the result twice: by reading the PNG's bytes directly, for its
 * chunks and header fields, and by decoding it with Qt. The last test covers input that is no
 * image, which PngWriter answers with an empty vector and SceneExporter with an exception.
 */
#include "export/PngWriter.h"
#include "export/SceneExporter.h"
#include "support/PngPixelCheck.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvo;

namespace {

// The channels follow different formulas, so swapped channels, rows or columns show up as wrong
// pixels. Values wrap at 256: at x = 36, y = 22 blue is 274, stored as 18.
std::vector<std::uint8_t> gradientPixels(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            p[0] = std::uint8_t(x * 7 + y);     // blue
            p[1] = std::uint8_t(y * 13);        // green
            p[2] = std::uint8_t(255 - x * 3);   // red
            p[3] = std::uint8_t((x + y) * 31);  // ignored, never alpha
        }
    }
    return pixels;
}

std::uint32_t bigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Walks the file from chunk to chunk, starting after the 8-byte signature. A chunk is a 4-byte
// length, a 4-byte type, the data and a 4-byte CRC, hence the step of 12 + length. A length that
// runs past the end leaves `at` beyond the size, which the check after the loop reports.
std::vector<std::string> chunkTypes(const std::vector<std::uint8_t>& png)
{
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian(png.data() + at);
        types.emplace_back(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "chunks must fill the file exactly";
    return types;
}

} // namespace

TEST(PngWriter, WritesOnlyHeaderOneDataChunkAndEndAsOpaqueRGBThatDecodesToThePixels)
{
    constexpr int width = 37;
    constexpr int height = 23;
    const std::vector<std::uint8_t> pixels = gradientPixels(width, height);
    const std::vector<std::uint8_t> png = PngWriter::encodeBGRX(pixels.data(), width, height);
    // The signature (8) and the IHDR chunk (12 + 13) take 33 bytes, so the fixed offsets read
    // below lie inside the buffer.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.data()) + 1, 3), "PNG");
    EXPECT_EQ(chunkTypes(png), (std::vector<std::string> { "IHDR", "IDAT", "IEND" }));
    // IHDR's data starts at 16, after the signature, length and type; width and height take four
    // bytes apiece.
    EXPECT_EQ(bigEndian(png.data() + 16), std::uint32_t(width));
    EXPECT_EQ(bigEndian(png.data() + 20), std::uint32_t(height));
    EXPECT_EQ(png[24], 8) << "8 bits per channel";
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";

    const QImage decoded = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_FALSE(decoded.hasAlphaChannel());
    tolvo::test::expectPngDecodesToPixels(png, pixels, width, height);
}

TEST(PngWriter, RefusesWhatIsNoImage)
{
    const std::vector<std::uint8_t> pixel(4, 0);
    EXPECT_TRUE(PngWriter::encodeBGRX(pixel.data(), 0, 1).empty());
    EXPECT_TRUE(PngWriter::encodeBGRX(pixel.data(), 1, -1).empty());
    EXPECT_TRUE(PngWriter::encodeBGRX(nullptr, 1, 1).empty());
    EXPECT_FALSE(PngWriter::encodeBGRX(pixel.data(), 1, 1).empty());

    // The exporter's form says why, with its own message, also for a buffer of the wrong size.
    try {
        // Four bytes are handed in where 2 × 2 pixels need 16.
        SceneExporter::encodePNG(pixel, 2, 2);
        FAIL() << "a buffer too small for the size must not encode";
    } catch (const SceneExporter::ExportError& error) {
        EXPECT_EQ(error.errorCase(), SceneExporter::ExportError::Case::encodingFailed);
        EXPECT_STREQ(error.what(), "Couldn\u2019t encode the PNG.");
    }
}
