#include "platform/image/ImageDecoder.h"
#include "platform/image/RGBA8Conversion.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvo;

namespace {

std::vector<std::uint8_t> encode(const QImage& image, const char* format, int quality = -1)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// Inserts an EXIF segment holding only an orientation tag after the JPEG's JFIF segment.
std::vector<std::uint8_t> withOrientation(std::vector<std::uint8_t> jpeg, std::uint8_t orientation)
{
    const std::vector<std::uint8_t> exif = {
        0xFF, 0xE1, 0x00, 34, 'E', 'x', 'i', 'f', 0, 0, // APP1, length 34
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, // big-endian TIFF header, IFD at 8
        0x00, 0x01, // one entry
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, orientation, 0x00, 0x00, // Orientation, SHORT
        0x00, 0x00, 0x00, 0x00, // no next IFD
    };
    std::size_t at = 2;
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE0)
        at = 4 + ((std::size_t(jpeg[4]) << 8) | jpeg[5]);
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), exif.begin(), exif.end());
    return jpeg;
}

// A blue picture with a red block in its top-left corner.
QImage markedImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 4, height / 4, Qt::red);
    return image;
}

bool isRed(const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }
bool isBlue(const std::uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] > 200; }

} // namespace

TEST(ImageDecoder, ScalesTheLongerSideDownToTheLimitKeepingTheAspectRatio)
{
    struct Case {
        QSize size;
        const char* format;
        QSize expected;
    };
    const Case cases[] = {
        { { 6000, 3000 }, "JPG", { 4096, 2048 } },
        { { 3000, 6000 }, "PNG", { 2048, 4096 } },
        { { 5000, 100 }, "PNG", { 4096, 82 } },
        { { 1290, 2796 }, "PNG", { 1290, 2796 } },
        { { 4096, 1 }, "PNG", { 4096, 1 } },
        { { 1, 1 }, "PNG", { 1, 1 } },
    };
    for (const Case& c : cases) {
        const auto image = decodeImageBytes(encode(markedImage(c.size.width(), c.size.height()), c.format, 90));
        ASSERT_TRUE(image) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(QSize(image->width, image->height), c.expected);
        EXPECT_EQ(image->bytes.size(), std::size_t(image->width) * std::size_t(image->height) * 4);
    }
}

TEST(ImageDecoder, AppliesTheOrientationTag)
{
    const auto upright = decodeImageBytes(withOrientation(encode(markedImage(80, 40), "JPG", 95), 1));
    ASSERT_TRUE(upright);
    EXPECT_EQ(QSize(upright->width, upright->height), QSize(80, 40));
    EXPECT_TRUE(isRed(upright->pixel(2, 2)));

    // Orientation 6: the stored picture is shown turned 90° clockwise.
    const auto turned = decodeImageBytes(withOrientation(encode(markedImage(80, 40), "JPG", 95), 6));
    ASSERT_TRUE(turned);
    EXPECT_EQ(QSize(turned->width, turned->height), QSize(40, 80));
    EXPECT_TRUE(isRed(turned->pixel(37, 2)));
    EXPECT_TRUE(isBlue(turned->pixel(2, 2)));
    EXPECT_TRUE(isBlue(turned->pixel(37, 77)));

    const auto large = decodeImageBytes(withOrientation(encode(markedImage(6000, 3000), "JPG", 80), 6));
    ASSERT_TRUE(large);
    EXPECT_EQ(QSize(large->width, large->height), QSize(2048, 4096));
    EXPECT_TRUE(isRed(large->pixel(2040, 10)));
}

TEST(ImageDecoder, GivesNothingForBytesThatAreNoImageItReads)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    const auto png = encode(markedImage(20, 20), "PNG");
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        std::vector<std::uint8_t>({ 'h', 'e', 'l', 'l', 'o', '\n' }),
        std::vector<std::uint8_t>(svg.begin(), svg.end()),
        std::vector<std::uint8_t>(png.begin(), png.begin() + 40),
    };
    for (const auto& bytes : inputs)
        EXPECT_FALSE(decodeImageBytes(bytes)) << bytes.size();
}

TEST(ImageDecoder, ReadsOnlyTheRasterFormatsScreenshotsComeIn)
{
    const QImage image = markedImage(8, 8);
    for (const char* format : { "PNG", "JPG", "WEBP", "TIFF", "BMP" })
        EXPECT_TRUE(decodeImageBytes(encode(image, format))) << format;
    // Qt writes no GIF: a 1 × 1 one by hand.
    const std::vector<std::uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
        0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B };
    EXPECT_TRUE(decodeImageBytes(gif));
    // Formats Qt has plugins for, refused whatever their content.
    for (const char* format : { "ICO", "TGA", "PPM", "XPM", "WBMP" }) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format))
            continue;
        EXPECT_FALSE(decodeImageBytes(std::vector<std::uint8_t>(data.begin(), data.end()))) << format;
    }
}

// Readers that cannot decode at a reduced size allocate the declared picture first; a few bytes
// that declare a huge one are refused at once, while a flat picture of honest size still decodes.
TEST(ImageDecoder, RefusesTinyFilesDeclaringHugePictures)
{
    // GIF logical screens of 54401 × 2305 and 11265 × 11308 pixels around a 1 × 1 frame.
    const std::vector<std::uint8_t> gifs[] = {
        { 'G', 'I', 'F', '8', '9', 'a', 0x81, 0xD4, 0x01, 0x09, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0,
            1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B },
        { 'G', 'I', 'F', '8', '9', 'a', 0x01, 0x2C, 0x2C, 0x2C, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x2C, 0, 0, 0, 0,
            1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B },
    };
    for (const auto& gif : gifs)
        EXPECT_FALSE(decodeImageBytes(gif)) << gif.size();

    QImage flat(2000, 2000, QImage::Format_Indexed8);
    flat.setColorTable({ qRgb(255, 255, 255) });
    flat.fill(0);
    const auto png = encode(flat, "PNG");
    ASSERT_LT(png.size(), 4000000u / 500) << "the picture packs hundreds of pixels into a byte";
    const auto decoded = decodeImageBytes(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 2000);
}

// An ICNS table of contents giving an entry a length below its own header once made the
// plugin ask for 8 GiB; such bytes are refused and nothing is thrown.
TEST(ImageDecoder, RefusesAnIconFileWhoseTableOfContentsUnderflows)
{
    std::vector<std::uint8_t> icns = { 0x69, 0x63, 0x6e, 0x73, 0x00, 0x00, 0x00, 0x65, 0x54, 0x4f, 0x43, 0x20, 0x00,
        0x00, 0x00, 0x10, 0x69, 0x63, 0x70, 0x34, 0x00, 0x00, 0x00, 0x02, 0x69, 0x63, 0x70, 0x34, 0x00, 0x00, 0x00,
        0x4d };
    const auto png = encode(QImage(1, 1, QImage::Format_RGB32), "PNG");
    icns.insert(icns.end(), png.begin(), png.end());
    std::shared_ptr<const RGBAImage> decoded;
    EXPECT_NO_THROW(decoded = decodeImageBytes(icns));
    EXPECT_FALSE(decoded);
}

TEST(ImageDecoder, ConvertsGreyWideAndTranslucentImagesToPremultipliedRGBA8)
{
    QImage grey(30, 20, QImage::Format_Grayscale16);
    grey.fill(QColor::fromRgba64(0x8080, 0x8080, 0x8080));
    const auto fromGrey = decodeImageBytes(encode(grey, "PNG"));
    ASSERT_TRUE(fromGrey);
    EXPECT_EQ(QSize(fromGrey->width, fromGrey->height), QSize(30, 20));
    EXPECT_EQ(std::vector<std::uint8_t>(fromGrey->pixel(5, 5), fromGrey->pixel(5, 5) + 4),
        std::vector<std::uint8_t>({ 0x80, 0x80, 0x80, 0xFF }));

    QImage translucent(4, 4, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 128));
    const auto fromTranslucent = decodeImageBytes(encode(translucent, "PNG"));
    ASSERT_TRUE(fromTranslucent);
    EXPECT_EQ(std::vector<std::uint8_t>(fromTranslucent->pixel(1, 1), fromTranslucent->pixel(1, 1) + 4),
        std::vector<std::uint8_t>({ 128, 0, 0, 128 }));
}

TEST(ImageDecoder, ConvertsAnEmbeddedColourProfileToSRGB)
{
    const QColor wanted(200, 60, 40);
    const QColor inP3 = QColorSpace(QColorSpace::SRgb).transformationToColorSpace(QColorSpace::DisplayP3).map(wanted);
    ASSERT_GT(std::abs(inP3.red() - wanted.red()) + std::abs(inP3.green() - wanted.green()), 10);

    for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_RGBA64 }) {
        QImage image(8, 8, format);
        image.fill(inP3);
        image.setColorSpace(QColorSpace::DisplayP3);
        const auto decoded = decodeImageBytes(encode(image, "PNG"));
        ASSERT_TRUE(decoded) << format;
        const std::uint8_t* p = decoded->pixel(3, 3);
        EXPECT_NEAR(p[0], wanted.red(), 2) << format;
        EXPECT_NEAR(p[1], wanted.green(), 2) << format;
        EXPECT_NEAR(p[2], wanted.blue(), 2) << format;
        EXPECT_EQ(p[3], 255);
    }
}

TEST(RGBA8Conversion, GivesNothingForANullImage)
{
    EXPECT_FALSE(makeRGBA8Image(QImage()));
}
