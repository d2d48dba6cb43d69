/*
 * Decodes a PNG with Qt and compares it pixel by pixel with the BGRX bytes it was made from. The
 * size is asserted first, so a failed decode or a wrong size ends the check before a scan line is
 * read.
 */
#pragma once

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tolvo::test {

// Checks that `png` decodes to exactly the BGRX `pixels` of `width` × `height`.
inline void expectPngDecodesToPixels(const std::vector<std::uint8_t>& png, const std::vector<std::uint8_t>& pixels, int width,
                                     int height)
{
    const QImage decoded = QImage::fromData(png.data(), int(png.size()), "PNG");
    ASSERT_EQ(decoded.size(), QSize(width, height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // The mask clears QRgb's top byte, so alpha and the unused fourth source byte play no
            // part.
            ASSERT_EQ(line[x] & 0xFFFFFF, QRgb(qRgb(p[2], p[1], p[0]) & 0xFFFFFF)) << x << ", " << y;
        }
    }
}

} // namespace tolvo::test
