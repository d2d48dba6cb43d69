#include "render/OffscreenTiling.h"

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

} // namespace tolvo
