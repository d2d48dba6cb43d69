#include "platform/image/ImageDecoder.h"

#include "platform/image/ImageContainer.h"
#include "platform/image/RGBA8Conversion.h"
#include "platform/logging/Logging.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <exception>
#include <iterator>

namespace tolvo {

namespace {

// Enough for a 100-megapixel photo decoded at full size before scaling; anything larger is far
// more likely a decompression bomb than a screenshot.
constexpr std::uint64_t allocationLimitMiB = 512;

// What a reader may allocate also grows with the file: readers that cannot decode at a reduced
// size allocate and fill the whole declared picture first, and a GIF of 44 bytes can declare 125
// megapixels. No real image packs more than a few thousand pixels into a byte of its file (a flat
// palette PNG at deflate's best ratio holds about a thousand), so a file may ask for at most 4096
// pixels of 4 bytes per byte of its own.
constexpr std::uint64_t maximumPixelsPerFileByte = 4096;

int allocationLimitMiBFor(std::size_t fileBytes)
{
    constexpr std::uint64_t mebibyte = 1024 * 1024;
    const std::uint64_t bytes = std::uint64_t(fileBytes) * maximumPixelsPerFileByte * 4;
    // At least 1: a limit of 0 would mean no limit at all.
    return int(std::clamp<std::uint64_t>((bytes + mebibyte - 1) / mebibyte, 1, allocationLimitMiB));
}

QSize boundedSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize)
        return size;
    auto scale = [&](int side) {
        return std::max(1, int((std::int64_t(side) * maxPixelSize + longer / 2) / longer));
    };
    return QSize(scale(size.width()), scale(size.height()));
}

// The raster formats screenshots and photos come in. Every other plugin stays unused: vector
// images (an SVG can name other local files that would then be drawn into the project) and the
// rarer formats whose plugins trust the sizes a file declares.
bool isAcceptedFormat(const QByteArray& format)
{
    static const QByteArray accepted[] = { "png", "jpeg", "jpg", "webp", "heif", "heic", "tiff", "tif", "bmp", "gif" };
    return std::find(std::begin(accepted), std::end(accepted), format.toLower()) != std::end(accepted);
}

std::shared_ptr<const RGBAImage> decode(std::span<const std::uint8_t> bytes, int maxPixelSize)
{
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMiBFor(bytes.size()));
    // The format names the plugin that was picked by the content, the one that reads the image.
    if (!isAcceptedFormat(reader.format()))
        return nullptr;

    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(boundedSize(size, maxPixelSize));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return nullptr;
    const QSize bounded = boundedSize(image.size(), maxPixelSize);
    if (bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    auto rgba = makeRGBA8Image(image);
    if (!rgba)
        return nullptr;
    return std::make_shared<const RGBAImage>(std::move(*rgba));
}

} // namespace

std::shared_ptr<const RGBAImage> decodeImageBytes(std::span<const std::uint8_t> bytes, int maxPixelSize)
{
    if (bytes.empty())
        return nullptr;
    // The readers' allocation limit covers only the picture: a chunk or box that declares
    // gigabytes is allocated and cleared before the reader finds its data missing.
    if (!imageContainerHoldsItsSizes(bytes)) {
        qCWarning(tolvoImageLog) << "An image did not decode: its file declares more data than it holds.";
        return nullptr;
    }
    // A plugin may still ask for more memory than the reader's limit covers (its own buffers);
    // whatever it throws means the bytes are no image this machine can read.
    try {
        return decode(bytes, maxPixelSize);
    } catch (const std::exception& error) {
        qCWarning(tolvoImageLog) << "An image did not decode:" << error.what();
    } catch (...) {
        qCWarning(tolvoImageLog) << "An image did not decode.";
    }
    return nullptr;
}

} // namespace tolvo
