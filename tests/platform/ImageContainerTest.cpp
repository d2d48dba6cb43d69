#include "platform/image/ImageContainer.h"
#include "platform/image/ImageDecoder.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace tolvo;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes encodedAs(const char* format)
{
    QImage image(23, 16, QImage::Format_RGB32);
    image.fill(qRgb(30, 140, 220));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return Bytes(data.begin(), data.end());
}

void putNumber(Bytes& bytes, std::size_t at, std::uint64_t value, unsigned length, bool bigEndian)
{
    for (unsigned i = 0; i < length; ++i)
        bytes[at + (bigEndian ? length - 1 - i : i)] = std::uint8_t(value >> (8 * i));
}

// The 41 bytes found by fuzzing: a PNG header, then a text chunk that declares 2 GB.
Bytes pngWithHugeTextChunk()
{
    Bytes png = encodedAs("PNG");
    png.resize(33);
    const Bytes chunk = { 0x7F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't' };
    png.insert(png.end(), chunk.begin(), chunk.end());
    return png;
}

// A 1 × 2 grey TIFF, uncompressed, each row a strip of its own: strip offsets and byte counts
// stored outside their entries.
Bytes tinyTiff()
{
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    constexpr std::uint32_t tables = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = { { 256, 3, 1, 1 }, { 257, 3, 1, 2 }, { 258, 3, 1, 8 }, { 259, 3, 1, 1 }, { 262, 3, 1, 1 },
        { 273, 4, 2, tables }, { 277, 3, 1, 1 }, { 278, 3, 1, 1 }, { 279, 4, 2, tables + 8 } };
    Bytes tiff(tables + 16 + 2, 0);
    tiff[0] = tiff[1] = 'I';
    putNumber(tiff, 2, 42, 2, false);
    putNumber(tiff, 4, 8, 4, false);
    putNumber(tiff, 8, std::size(entries), 2, false);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const std::size_t at = 10 + i * 12;
        putNumber(tiff, at, entries[i].tag, 2, false);
        putNumber(tiff, at + 2, entries[i].type, 2, false);
        putNumber(tiff, at + 4, entries[i].count, 4, false);
        putNumber(tiff, at + 8, entries[i].value, entries[i].type == 3 ? 2 : 4, false);
    }
    putNumber(tiff, tables, tables + 16, 4, false);
    putNumber(tiff, tables + 4, tables + 17, 4, false);
    putNumber(tiff, tables + 8, 1, 4, false);
    putNumber(tiff, tables + 12, 1, 4, false);
    tiff[tables + 16] = 0x40;
    tiff[tables + 17] = 0xC0;
    return tiff;
}

// Where an ISO box, a RIFF chunk or a JPEG segment of the given type starts in a file.
std::size_t find(const Bytes& bytes, const std::string& text)
{
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    EXPECT_NE(at, bytes.end()) << text;
    return std::size_t(at - bytes.begin());
}

long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(ImageContainer, WholeFilesOfEveryAcceptedFormatPass)
{
    for (const char* format : { "PNG", "JPG", "WEBP", "TIFF", "BMP" }) {
        const Bytes bytes = encodedAs(format);
        EXPECT_TRUE(imageContainerHoldsItsSizes(bytes)) << format;
        EXPECT_TRUE(decodeImageBytes(bytes)) << format;
    }
    const Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0,
        1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B };
    EXPECT_TRUE(imageContainerHoldsItsSizes(gif));
    const auto tiff = decodeImageBytes(tinyTiff());
    ASSERT_TRUE(tiff) << "the hand-made TIFF is one the reader reads";
    EXPECT_EQ(tiff->height, 2);
    // Bytes of no image format are the readers' to refuse.
    EXPECT_TRUE(imageContainerHoldsItsSizes(Bytes { 'h', 'e', 'l', 'l', 'o' }));
}

TEST(ImageContainer, FilesDeclaringMoreThanTheyHoldAreRefused)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({ "PNG text chunk of 2 GB", pngWithHugeTextChunk() });
    {
        Bytes png = encodedAs("PNG");
        const std::size_t idat = find(png, "IDAT") - 4;
        putNumber(png, idat, (std::uint64_t(png[idat + 2]) << 8 | png[idat + 3]) + 13, 4, true);
        cases.push_back({ "PNG data chunk one byte past the end", png });
        png.resize(idat + 6);
        cases.push_back({ "PNG chunk header cut short", png });
    }
    {
        Bytes jpeg = encodedAs("JPG");
        putNumber(jpeg, 4, 0xFFF0, 2, true);
        jpeg.resize(600);
        cases.push_back({ "JPEG segment past the end", jpeg });
    }
    {
        Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0 };
        cases.push_back({ "GIF colour table of 256 entries in 24 bytes", gif });
        gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x21, 0xFE, 200, 'a', 'b' };
        cases.push_back({ "GIF comment block past the end", gif });
    }
    {
        Bytes webp = encodedAs("WEBP");
        putNumber(webp, 4, webp.size(), 4, false);
        cases.push_back({ "WebP file size past the end", webp });
        webp = encodedAs("WEBP");
        putNumber(webp, 16, 0x7FFFFFF0, 4, false);
        cases.push_back({ "WebP chunk of 2 GB", webp });
    }
    {
        Bytes heif = { 0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 0x7F, 0, 0, 0, 'm', 'e', 't', 'a', 0, 0 };
        cases.push_back({ "HEIF box of 2 GB", heif });
        heif = { 0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0,
            0xFF, 0, 0, 0 };
        cases.push_back({ "HEIF box of a 64-bit size", heif });
    }
    {
        const Bytes whole = tinyTiff();
        Bytes tiff = whole;
        putNumber(tiff, 4, whole.size() - 10, 4, false);
        cases.push_back({ "TIFF directory past the end", tiff });
        tiff = whole;
        putNumber(tiff, whole.size() - 6, 0x40000000, 4, false);
        cases.push_back({ "TIFF strip of 1 GB", tiff });
        tiff = whole;
        putNumber(tiff, 10 + 5 * 12 + 4, 0x10000000, 4, false);
        cases.push_back({ "TIFF strip table of 2^28 values", tiff });
        tiff = whole;
        putNumber(tiff, 10 + 9 * 12, 8, 4, false);
        cases.push_back({ "TIFF directories in a loop", tiff });
    }
    {
        Bytes bmp = encodedAs("BMP");
        bmp.resize(bmp.size() - 40);
        cases.push_back({ "BMP rows cut short", bmp });
        bmp = encodedAs("BMP");
        putNumber(bmp, 10, bmp.size() + 1, 4, false);
        cases.push_back({ "BMP pixels after the end", bmp });
        bmp = encodedAs("BMP");
        putNumber(bmp, 28, 8, 2, false);
        putNumber(bmp, 46, 0x1000000, 4, false);
        cases.push_back({ "BMP palette of 16 million colours", bmp });
    }

    for (const Case& c : cases) {
        EXPECT_FALSE(imageContainerHoldsItsSizes(c.bytes)) << c.what;
        EXPECT_FALSE(decodeImageBytes(c.bytes)) << c.what;
    }
}

TEST(ImageContainer, FilesEndingAtABoundaryOfTheirStructureAreLeftToTheReader)
{
    Bytes png = encodedAs("PNG");
    png.resize(png.size() - 12);
    EXPECT_TRUE(imageContainerHoldsItsSizes(png)) << "a PNG without its end chunk";
    Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0,
        1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0 };
    EXPECT_TRUE(imageContainerHoldsItsSizes(gif)) << "a GIF without its trailer";
    Bytes bmp = encodedAs("BMP");
    bmp.resize(bmp.size() - 1);
    EXPECT_TRUE(imageContainerHoldsItsSizes(bmp)) << "a BMP without its last row's padding";
}

TEST(ImageContainer, AFileDeclaringGigabytesIsRefusedWithoutAllocatingThem)
{
    const long before = peakResidentKiB();
    EXPECT_FALSE(decodeImageBytes(pngWithHugeTextChunk()));
    // The reader used to allocate and clear the 2 GB the chunk declares.
    EXPECT_LT(peakResidentKiB(), before + 256 * 1024);
}
