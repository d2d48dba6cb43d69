#include "ImageComparison.h"
#include "RenderTestScenes.h"

#include "render/OffscreenTiling.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace tolvo {
namespace {

// A 1320 × 2868 scene on a warm-to-violet gradient, with no layers yet.
std::shared_ptr<RenderScene> tilingGradientScene()
{
    auto scene = std::make_shared<RenderScene>();
    scene->size = { 1320, 2868 };
    BackgroundGradient gradient;
    gradient.stops = { { colorFromBytes(255, 214, 170), 0 }, { colorFromBytes(120, 92, 200), 1 } };
    gradient.angle = 150;
    scene->background = SceneBackground::gradient(gradient);
    return scene;
}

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

TEST(OffscreenTilingTest, TheDevicesBoxCoversTheirBoundsWithAMarginInWholeGranules)
{
    struct Case {
        const char* what;
        std::vector<Rect> bounds;
        PixelBox expected;
    };
    const Case cases[] = {
        { "no device", {}, {} },
        { "only left of the tile", { Rect(-300, 10, 200, 100), Rect(-500, 300, 100, 100) }, {} },
        // 100.5…300.2 grows to 98…303 (205 pixels), then to 256 centred on it.
        { "one device, centred in its granules", { Rect::fromEdges(100.5, 200, 300.2, 500) }, { 73, 158, 256, 384 } },
        { "two devices, one box over both", { Rect::fromEdges(10, 10, 40, 40), Rect::fromEdges(60, 100, 90, 120) }, { 0, 1, 128, 128 } },
        { "pushed back inside at the far edge", { Rect::fromEdges(700, 500, 790, 590) }, { 672, 472, 128, 128 } },
        { "cut to the tile", { Rect::fromEdges(-50, -50, 900, 700) }, { 0, 0, 800, 600 } },
        { "only right of the tile", { Rect::fromEdges(850, 10, 900, 100) }, {} },
        { "far beyond any whole number", { Rect::fromEdges(-1e12, -1e12, 1e12, 1e12) }, { 0, 0, 800, 600 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(devicePixelBox(c.bounds, 800, 600), c.expected) << c.what;

    EXPECT_TRUE(compositesAroundBox({}, 800, 600)) << "a tile without devices is drawn single-sampled";
    EXPECT_TRUE(compositesAroundBox({ 0, 0, 400, 600 }, 800, 600));
    EXPECT_FALSE(compositesAroundBox({ 0, 0, 800, 600 }, 800, 600)) << "a tile the devices fill is multisampled whole";
}

// Around its devices a render is drawn single-sampled, and only their box multisampled; the
// picture is the one multisampling every pixel gives, with the device in the middle, at an
// edge and in none of the picture.
TEST(OffscreenTilingTest, CompositeRenderEqualsTheMultisampledRender)
{
    if (!test::renderDevice())
        GTEST_SKIP() << "no OpenGL device";
    const glm::vec3 positions[] = { { 0, -0.3f, 0 }, { -1.6f, 0.9f, 0 }, { 9, 0, 0 } };
    for (const glm::vec3& position : positions) {
        SCOPED_TRACE(position.x);
        auto scene = tilingGradientScene();
        RenderScene::Text headline;
        headline.content = TextContent::defaultValue();
        headline.content.text = "Over *and* under";
        headline.content.fontSize = 130;
        headline.center = { 660, 1300 };
        scene->layers.push_back({ headline, true });
        RenderScene::Device device = test::deviceLayer("iphone-18-pro-max", position, { -6, -22, 0 });
        device.screenImage = test::appScreenshot(215, 466);
        scene->layers.push_back({ device, true });
        // A second headline above the device in the stack, across it.
        headline.content.text = "On *top*";
        headline.center = { 660, 1500 };
        scene->layers.push_back({ headline, true });

        const int width = 440;
        const int height = 956;
        const auto multisampled = test::makeRenderer(scene);
        multisampled->setCompositesAroundDevices(false);
        const OffscreenImage expected = test::renderScene(multisampled, width, height);
        const OffscreenImage composite = test::renderScene(test::makeRenderer(scene), width, height);
        const test::ImageDifference difference = test::compareImages(composite, expected, 2);
        if (difference.differing > 0) {
            const std::string name = "composite-" + std::to_string(int(position.x * 10));
            test::writePNG(expected, test::outputDirectory("render") / (name + "-multisampled.png"));
            test::writePNG(composite, test::outputDirectory("render") / (name + ".png"));
        }
        // A box in the wrong place or of the wrong part of the scene differs over whole rows and
        // columns; a few pixels of the device's outline may round their coverage differently.
        EXPECT_LE(difference.differing, 20) << difference.describe();
    }
}

// Large exports are drawn in tiles; with small tiles a small render takes the same path. A 1320 ×
// 2868 scene at a quarter of its size, in tiles of at most 200 pixels: two columns meeting at
// x 165 and four rows meeting near y 179, 358 and 537, with the phone and the headline across
// the seams.
TEST(OffscreenTilingTest, TiledRenderEqualsTheWholeRender)
{
    if (!test::renderDevice())
        GTEST_SKIP() << "no OpenGL device";
    auto scene = tilingGradientScene();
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
