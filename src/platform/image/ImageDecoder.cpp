#include "platform/image/ImageDecoder.h"

#include "platform/image/RGBA8Conversion.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace tolvo {

namespace {

// Enough for a 100-megapixel photo decoded at full size before scaling; anything larger is far
// more likely a decompression bomb than a screenshot.
constexpr int allocationLimitMiB = 512;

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

} // namespace

std::shared_ptr<const RGBAImage> decodeImageBytes(std::span<const std::uint8_t> bytes, int maxPixelSize)
{
    if (bytes.empty())
        return nullptr;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMiB);
    // Vector images are refused: an SVG can name other local files that would then be drawn
    // into the project.
    const QByteArray format = reader.format();
    if (format.isEmpty() || format.startsWith("svg"))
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

} // namespace tolvo
