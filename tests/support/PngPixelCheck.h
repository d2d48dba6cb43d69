#pragma once

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tolvo::test {

// An 8-bit RGB PNG as the exporter writes it, decoded without a PNG library's leniency.
struct StrictPng {
    int width = 0;
    int height = 0;
    std::vector<std::string> chunkTypes;
    // Each row's filter byte, then the rows' red, green, blue bytes, top row first.
    std::vector<std::uint8_t> filters;
    std::vector<std::uint8_t> rgb;
    // Set when every check passed.
    bool complete = false;

    const std::uint8_t* pixel(int x, int y) const { return rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
};

namespace png_check_detail {

inline std::uint32_t bigEndian(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

} // namespace png_check_detail

// Decodes `png` checking all a strict reader may refuse: the signature; every chunk's length
// within the file and its CRC; IHDR first (8 bits, colour type 2, no interlace) and IEND last;
// the IDAT chunks' one zlib stream inflated by zlib itself (so its Adler-32 is checked) to exactly
// the rows' size with nothing after it; a known filter on every row. Fails the test on any fault.
inline void decodePngStrictly(const std::vector<std::uint8_t>& png, StrictPng& out)
{
    using png_check_detail::bigEndian;
    out = {};
    static constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    ASSERT_GE(png.size(), 8u);
    ASSERT_TRUE(std::equal(signature, signature + 8, png.begin())) << "no PNG signature";
    std::vector<std::uint8_t> stream;
    std::size_t at = 8;
    while (at < png.size()) {
        ASSERT_LE(at + 12, png.size()) << "a chunk cut short";
        const std::uint32_t length = bigEndian(png.data() + at);
        ASSERT_LE(std::size_t(length), png.size() - at - 12) << "a chunk longer than the file";
        out.chunkTypes.emplace_back(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        ASSERT_EQ(crc32(0, png.data() + at + 4, length + 4), bigEndian(png.data() + at + 8 + length)) << out.chunkTypes.back() << " CRC";
        const std::uint8_t* data = png.data() + at + 8;
        if (out.chunkTypes.back() == "IHDR") {
            ASSERT_EQ(out.chunkTypes.size(), 1u);
            ASSERT_EQ(length, 13u);
            out.width = int(bigEndian(data));
            out.height = int(bigEndian(data + 4));
            ASSERT_GT(out.width, 0);
            ASSERT_GT(out.height, 0);
            EXPECT_EQ(data[8], 8) << "bits per channel";
            EXPECT_EQ(data[9], 2) << "colour type";
            ASSERT_EQ(data[12], 0) << "interlace";
        } else if (out.chunkTypes.back() == "IDAT") {
            stream.insert(stream.end(), data, data + length);
        }
        at += 12 + length;
    }
    ASSERT_FALSE(out.chunkTypes.empty());
    ASSERT_EQ(out.chunkTypes.front(), "IHDR");
    ASSERT_EQ(out.chunkTypes.back(), "IEND");

    const std::size_t rowBytes = 1 + std::size_t(out.width) * 3;
    const std::size_t size = rowBytes * std::size_t(out.height);
    std::vector<std::uint8_t> filtered(size + 1);
    z_stream z {};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = stream.data();
    z.avail_in = uInt(stream.size());
    z.next_out = filtered.data();
    z.avail_out = uInt(filtered.size());
    const int status = inflate(&z, Z_FINISH);
    const std::string message = z.msg ? z.msg : "";
    const std::size_t inflated = z.total_out;
    const uInt left = z.avail_in;
    inflateEnd(&z);
    ASSERT_EQ(status, Z_STREAM_END) << "the image data is no whole zlib stream: " << message;
    ASSERT_EQ(left, 0u) << "bytes after the image data's zlib stream";
    ASSERT_EQ(inflated, size) << "the image data inflates to another size than its rows";

    out.rgb.resize(std::size_t(out.width) * std::size_t(out.height) * 3);
    const std::size_t line = std::size_t(out.width) * 3;
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t filter = filtered[std::size_t(y) * rowBytes];
        out.filters.push_back(filter);
        ASSERT_LE(filter, 4) << "unknown filter on row " << y;
        const std::uint8_t* in = filtered.data() + std::size_t(y) * rowBytes + 1;
        std::uint8_t* row = out.rgb.data() + std::size_t(y) * line;
        const std::uint8_t* above = y > 0 ? row - line : nullptr;
        for (std::size_t i = 0; i < line; ++i) {
            const int a = i >= 3 ? row[i - 3] : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= 3 ? above[i - 3] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? png_check_detail::paeth(a, b, c) : 0;
            row[i] = std::uint8_t(in[i] + predicted);
        }
    }
    out.complete = true;
}

inline void decodePngFileStrictly(const std::filesystem::path& path, StrictPng& out)
{
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " cannot be read";
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    decodePngStrictly(bytes, out);
}

// Checks that `png` decodes to exactly the BGRX `pixels` of `width` × `height`, strictly and
// through Qt's reader (which other applications' libpng stands for).
inline void expectPngDecodesToPixels(const std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& pixels, int width,
                                     int height)
{
    StrictPng strict;
    ASSERT_NO_FATAL_FAILURE(decodePngStrictly(png, strict));
    ASSERT_EQ(strict.width, width);
    ASSERT_EQ(strict.height, height);
    const QImage decoded = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_EQ(decoded.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const std::uint8_t* s = strict.pixel(x, y);
            ASSERT_EQ(qRgb(s[0], s[1], s[2]), qRgb(p[2], p[1], p[0])) << x << ", " << y;
            ASSERT_EQ(line[x] & 0xFFFFFF, QRgb(qRgb(p[2], p[1], p[0]) & 0xFFFFFF)) << x << ", " << y;
        }
    }
}

// PNG bytes decoded strictly, checked to decode to the same pixels through Qt's reader, as an
// RGB32 image for the test's own checks of what it shows; a null image after a failure.
inline QImage decodedPng(const std::vector<std::uint8_t>& png)
{
    StrictPng strict;
    decodePngStrictly(png, strict);
    if (!strict.complete)
        return {};
    QImage image(strict.width, strict.height, QImage::Format_RGB32);
    for (int y = 0; y < strict.height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < strict.width; ++x) {
            const std::uint8_t* s = strict.pixel(x, y);
            line[x] = qRgb(s[0], s[1], s[2]);
        }
    }
    // The reader's allocation limit is process-wide, and the image decoder lowers it for small files.
    QImageReader::setAllocationLimit(1024);
    const QImage byQt = QImage::fromData(png.data(), int(png.size()), "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(byQt == image) << "the picture reads differently through Qt's reader";
    return image;
}

// An exported PNG file, decoded as `decodedPng` decodes bytes.
inline QImage decodedPngFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path << " cannot be read";
    return decodedPng({ std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() });
}

} // namespace tolvo::test
