#include "render/OffscreenTiling.h"

#include <gtest/gtest.h>

namespace tolvo {
namespace {

TEST(OffscreenTilingTest, SmallImagesAreOneTileOfTheWholeRegion)
{
    const Rect region(10, 20, 300, 600);
    const std::vector<OffscreenTile> tiles = offscreenTiles(1290, 2796, region);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].width, 1290);
    EXPECT_EQ(tiles[0].height, 2796);
    EXPECT_EQ(tiles[0].region, region);
}

TEST(OffscreenTilingTest, LargeImagesSplitIntoBoundedTilesThatCoverItExactly)
{
    const Rect region(0, 0, 1320, 2868);
    const int width = 9001;
    const int height = 16384;
    const std::vector<OffscreenTile> tiles = offscreenTiles(width, height, region);
    ASSERT_EQ(tiles.size(), 3u * 4u);
    long long area = 0;
    for (const OffscreenTile& tile : tiles) {
        EXPECT_LE(tile.width, maximumTileSide);
        EXPECT_LE(tile.height, maximumTileSide);
        area += (long long)tile.width * tile.height;
        // Each tile shows the part of the region its pixels cover.
        EXPECT_NEAR(tile.region.minX(), tile.x * 1320.0 / width, 1e-9);
        EXPECT_NEAR(tile.region.maxY(), (tile.y + tile.height) * 2868.0 / height, 1e-9);
    }
    EXPECT_EQ(area, (long long)width * height);
    EXPECT_EQ(tiles[1].x, tiles[0].width);
    EXPECT_EQ(tiles[3].y, tiles[0].height);
    EXPECT_EQ(tiles.back().x + tiles.back().width, width);
    EXPECT_EQ(tiles.back().y + tiles.back().height, height);
}

} // namespace
} // namespace tolvo
