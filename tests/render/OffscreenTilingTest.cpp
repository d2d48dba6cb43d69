#include "ImageComparison.h"
#include "RenderTestScenes.h"

#include "render/OffscreenTiling.h"
#include "support/TestSupport.h"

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

// Large exports are drawn in tiles; with small tiles a small render takes the same path. A 1320 ×
// 2868 scene at a quarter of its size, in tiles of at most 200 pixels: two columns meeting at
// x 165 and four rows meeting near y 179, 358 and 537, with the phone and the headline across
// the seams.
TEST(OffscreenTilingTest, TiledRenderEqualsTheWholeRender)
{
    if (!test::renderDevice())
        GTEST_SKIP() << "no OpenGL device";
    auto scene = std::make_shared<RenderScene>();
    scene->size = { 1320, 2868 };
    BackgroundGradient gradient;
    gradient.stops = { { colorFromBytes(255, 214, 170), 0 }, { colorFromBytes(120, 92, 200), 1 } };
    gradient.angle = 150;
    scene->background = SceneBackground::gradient(gradient);
    RenderScene::Text headline;
    headline.content = TextContent::defaultValue();
    headline.content.text = "Across the *seams*";
    headline.content.fontSize = 110;
    headline.content.color = { 1, 1, 1 };
    headline.center = { 660, 716 };
    scene->layers.push_back({ headline, true });
    RenderScene::Device device = test::deviceLayer("iphone-18-pro-max", { 0, -0.3f, 0 }, { -6, -22, 0 });
    device.screenImage = test::appScreenshot(215, 466);
    scene->layers.push_back({ device, true });

    const int width = 330;
    const int height = 717;
    const OffscreenImage whole = test::renderScene(test::makeRenderer(scene), width, height);
    const auto tiledRenderer = test::makeRenderer(scene);
    tiledRenderer->setMaximumTileSide(200);
    ASSERT_EQ(offscreenTiles(width, height, Rect(0, 0, 1320, 2868), 200).size(), 8u);
    const OffscreenImage tiled = test::renderScene(tiledRenderer, width, height);
    EXPECT_EQ(tiledRenderer->shadowPassCount(), 1) << "the tiles share one shadow map";
    EXPECT_EQ(tiledRenderer->backdropShadowPassCount(), 1) << "the tiles share the backdrop's shadow";

    const test::ImageDifference difference = test::compareImages(tiled, whole, 2);
    if (difference.differing > 0) {
        test::writePNG(whole, test::outputDirectory("render") / "tiling-whole.png");
        test::writePNG(tiled, test::outputDirectory("render") / "tiling-tiled.png");
    }
    // A seam that is off by a pixel, or a tile that shows another part of the scene, differs over
    // whole rows or columns (330 or more pixels); what remains are a few anti-aliased pixels of the
    // device's outline whose coverage rounds differently under the tile's projection.
    EXPECT_LE(difference.differing, 40) << difference.describe();
}

} // namespace
} // namespace tolvo
