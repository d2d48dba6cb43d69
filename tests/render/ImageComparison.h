#pragma once

#include "render/OffscreenImage.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tolvo::test {

// How far two pictures of one size are apart: the largest difference of a colour channel, and
// the pixels where some channel differs by more than the tolerance asked for.
struct ImageDifference {
    int largest = 0;
    long long differing = 0;
    long long pixels = 0;

    double differingShare() const { return pixels ? double(differing) / double(pixels) : 0.0; }
    std::string describe() const;
};

// Compares the colour of `actual` with `expected` pixel by pixel; the sizes must agree.
ImageDifference compareImages(const OffscreenImage& actual, const OffscreenImage& expected, int tolerance);

// An 8-bit RGB or RGBA PNG read into the renderer's layout; none when it cannot be read.
std::optional<OffscreenImage> readPNG(const std::filesystem::path& path);

// A picture that shows in white where two pictures differ by more than the tolerance, and
// the expected picture, darkened, elsewhere.
OffscreenImage differenceImage(const OffscreenImage& actual, const OffscreenImage& expected, int tolerance);

} // namespace tolvo::test
