#include "ImageComparison.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace tolvo::test {

namespace {

int largestChannelDifference(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::max({ std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2]) });
}

} // namespace

std::string ImageDifference::describe() const
{
    std::ostringstream text;
    text << "largest channel difference " << largest << ", " << differing << " of " << pixels << " pixels ("
         << differingShare() * 100 << " %) beyond the tolerance";
    return text.str();
}

ImageDifference compareImages(const OffscreenImage& actual, const OffscreenImage& expected, int tolerance)
{
    ImageDifference difference;
    if (actual.width != expected.width || actual.height != expected.height) {
        difference.largest = 255;
        difference.differing = difference.pixels = std::max(1LL, (long long)actual.width * actual.height);
        return difference;
    }
    difference.pixels = (long long)actual.width * actual.height;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const int channel = largestChannelDifference(actual.pixel(x, y), expected.pixel(x, y));
            difference.largest = std::max(difference.largest, channel);
            if (channel > tolerance)
                ++difference.differing;
        }
    }
    return difference;
}

std::optional<OffscreenImage> readPNG(const std::filesystem::path& path)
{
    QImage picture(QString::fromStdString(path.string()));
    if (picture.isNull())
        return std::nullopt;
    picture = picture.convertToFormat(QImage::Format_RGB32);
    OffscreenImage image;
    image.width = picture.width();
    image.height = picture.height();
    image.bytes.resize(image.bytesPerRow() * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.bytes.data() + image.bytesPerRow() * std::size_t(y), picture.constScanLine(y), image.bytesPerRow());
    return image;
}

OffscreenImage differenceImage(const OffscreenImage& actual, const OffscreenImage& expected, int tolerance)
{
    OffscreenImage image = expected;
    if (actual.width != expected.width || actual.height != expected.height)
        return image;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* out = image.bytes.data() + std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4;
            const bool differs = largestChannelDifference(actual.pixel(x, y), expected.pixel(x, y)) > tolerance;
            for (int c = 0; c < 3; ++c)
                out[c] = differs ? 255 : std::uint8_t(out[c] / 3);
            out[3] = 255;
        }
    }
    return image;
}

} // namespace tolvo::test
