#include "render/OffscreenTiling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tolvo {

namespace {

// The start of part `index` of `count` nearly equal parts of `length`.
int partStart(int length, int count, int index)
{
    return int((long long)length * index / count);
}

} // namespace

std::vector<OffscreenTile> offscreenTiles(int width, int height, const Rect& region, int maximumSide)
{
    const int columns = (width + maximumSide - 1) / maximumSide;
    const int rows = (height + maximumSide - 1) / maximumSide;
    std::vector<OffscreenTile> tiles;
    tiles.reserve(std::size_t(columns) * std::size_t(rows));
    const double scaleX = region.width() / width;
    const double scaleY = region.height() / height;
    for (int row = 0; row < rows; ++row) {
        const int y0 = partStart(height, rows, row);
        const int y1 = partStart(height, rows, row + 1);
        for (int column = 0; column < columns; ++column) {
            const int x0 = partStart(width, columns, column);
            const int x1 = partStart(width, columns, column + 1);
            OffscreenTile tile { x0, y0, x1 - x0, y1 - y0, {} };
            tile.region = Rect::fromEdges(region.minX() + x0 * scaleX, region.minY() + y0 * scaleY,
                                          region.minX() + x1 * scaleX, region.minY() + y1 * scaleY);
            tiles.push_back(tile);
        }
    }
    return tiles;
}

namespace {

// The span [low, high) grown to a multiple of `granule` within [0, length), kept inside it.
std::pair<int, int> grownSpan(int low, int high, int length, int granule)
{
    const int size = std::min(length, (high - low + granule - 1) / granule * granule);
    const int start = std::clamp(low - (size - (high - low)) / 2, 0, length - size);
    return { start, size };
}

} // namespace

PixelBox devicePixelBox(const std::vector<Rect>& bounds, int width, int height, int granule)
{
    constexpr int margin = 2;
    constexpr double far = std::numeric_limits<double>::infinity();
    double minX = far, minY = far, maxX = -far, maxY = -far;
    for (const Rect& rect : bounds) {
        if (rect.isNull())
            continue;
        minX = std::min(minX, rect.minX());
        minY = std::min(minY, rect.minY());
        maxX = std::max(maxX, rect.maxX());
        maxY = std::max(maxY, rect.maxY());
    }
    // No bounds (or bounds that are not numbers) make no box; the rest is clamped to just around
    // the tile before it becomes a whole number, so far-off bounds never overflow.
    if (!(minX <= maxX) || !(minY <= maxY))
        return {};
    constexpr double beyond = margin + 1.0;
    const int x0 = std::max(0, int(std::floor(std::clamp(minX, -1.0, width + beyond))) - margin);
    const int y0 = std::max(0, int(std::floor(std::clamp(minY, -1.0, height + beyond))) - margin);
    const int x1 = std::min(width, int(std::ceil(std::clamp(maxX, -beyond, width + 1.0))) + margin);
    const int y1 = std::min(height, int(std::ceil(std::clamp(maxY, -beyond, height + 1.0))) + margin);
    if (x1 <= x0 || y1 <= y0)
        return {};
    const auto [x, boxWidth] = grownSpan(x0, x1, width, std::max(granule, 1));
    const auto [y, boxHeight] = grownSpan(y0, y1, height, std::max(granule, 1));
    return { x, y, boxWidth, boxHeight };
}

bool compositesAroundBox(const PixelBox& box, int width, int height)
{
    // Multisampling costs a pixel about two and a half times a single sample's cost here, and
    // the composite adds a pass; below about two thirds of the tile it pays.
    return box.area() * 3 <= (long long)width * height * 2;
}

} // namespace tolvo
