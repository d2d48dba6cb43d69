#include "platform/image/RGBA8Conversion.h"

#include "platform/logging/Logging.h"

#include <QColorSpace>
#include <cstring>

namespace tolvo {

namespace {

bool hasWideComponents(const QImage& image)
{
    return image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
}

// Colour transforms work on RGB formats only; 16-bit sources keep their precision until the
// final 8-bit step.
QImage toSRGB(const QImage& image)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb))
        return image;
    QImage working = image.convertToFormat(hasWideComponents(image) ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (working.isNull())
        return {};
    working.convertToColorSpace(QColorSpace::SRgb);
    if (working.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        qCWarning(tolvoImageLog) << "Colour space conversion failed; pixels are kept as they are";
        return image;
    }
    return working;
}

} // namespace

std::optional<RGBAImage> makeRGBA8Image(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage converted = toSRGB(image);
    if (converted.isNull())
        return std::nullopt;
    const QImage rgba = converted.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return std::nullopt;

    RGBAImage result;
    result.width = rgba.width();
    result.height = rgba.height();
    result.bytes.resize(result.bytesPerRow() * std::size_t(result.height));
    for (int y = 0; y < result.height; ++y)
        std::memcpy(result.bytes.data() + std::size_t(y) * result.bytesPerRow(), rgba.constScanLine(y), result.bytesPerRow());
    return result;
}

} // namespace tolvo
