#include "RenderTestScenes.h"

#include "model/DeviceProjection.h"
#include "platform/gpu/RenderError.h"
#include "model/TextContent.h"
#include "model/TextLayer.h"
#include "render/SceneUniforms.h"
#include "render/ScreenTextureCache.h"
#include "render/ScreenWallpaper.h"
#include "support/OverlongTexts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tolvo {
namespace {

// Scenes are small so the suite stays quick on a two-core software rasteriser.
class ViewportRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::renderDevice())
            GTEST_SKIP() << "no OpenGL device";
        scene->size = { 264, 574 };
        scene->background = SceneBackground::color(colorFromBytes(40, 120, 200));
    }

    std::shared_ptr<RenderScene> scene = std::make_shared<RenderScene>();
};

// A text layer of red type in a box of `width` × `height` centred at `center`.
RenderScene::Text redText(std::string text, float fontSize, float width, float height, Point center)
{
    RenderScene::Text layer;
    layer.content = TextContent::defaultValue();
    layer.content.text = std::move(text);
    layer.content.fontSize = fontSize;
    layer.content.color = { 1, 0, 0 };
    layer.content.width = width;
    layer.content.height = height;
    layer.center = center;
    return layer;
}

// The bounding box of the strongly red pixels.
Rect redBounds(const OffscreenImage& image)
{
    Rect bounds = Rect::null();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::array<int, 3> p = test::rgbAt(image, x, y);
            if (p[0] > 180 && p[1] < 90 && p[2] < 90)
                bounds = bounds.united(Rect(x, y, 1, 1));
        }
    }
    return bounds;
}

TEST_F(ViewportRendererTest, FlatBackgroundShowsItsColourAndTheDeviceSitsWhereItIsProjected)
{
    RenderScene::Device device = test::deviceLayer("iphone-18-pro");
    device.screenImage = test::solidScreenshot(40, 80, 255, 0, 0);
    scene->layers.push_back({ device, true });
    const OffscreenImage image = test::renderScene(test::makeRenderer(scene), 264, 574);

    ASSERT_EQ(image.width, 264);
    ASSERT_EQ(image.height, 574);
    const std::array<int, 3> topLeft = test::rgbAt(image, 0, 0);
    EXPECT_NEAR(topLeft[0], 40, 1);
    EXPECT_NEAR(topLeft[1], 120, 1);
    EXPECT_NEAR(topLeft[2], 200, 1);

    // The red screen is centred on the device's projected frame and lies inside it.
    const Rect frame = projectedDeviceFrame(device.transform, device.spec, StudioCamera {}, 264, 574);
    const Rect screen = redBounds(image);
    ASSERT_FALSE(screen.isNull());
    EXPECT_NEAR(screen.midX(), frame.midX(), 1.5);
    EXPECT_NEAR(screen.midY(), frame.midY(), 1.5);
    EXPECT_NEAR(frame.midX(), 132, 0.5);
    EXPECT_NEAR(frame.midY(), 287, 0.5);
    EXPECT_TRUE(frame.contains(screen.origin));
    EXPECT_GT(screen.width(), frame.width() * 0.8);
}

TEST_F(ViewportRendererTest, ScreenWithoutAnImageShowsTheWallpaperAndOneThatCannotBeUploadedShowsBlack)
{
    RenderScene::Device phone = test::deviceLayer("iphone-18-pro");
    phone.screenImage = test::solidScreenshot(8, 16, 255, 0, 0);
    scene->layers.push_back({ phone, true });
    const Rect screen = redBounds(test::renderScene(test::makeRenderer(scene), 264, 574));
    ASSERT_GT(screen.height(), 200);

    // The wallpaper's colour `t` of the way down, as an sRGB gradient through its stops gives it.
    const auto wallpaperAt = [](double t) {
        std::size_t i = 1;
        while (i + 1 < screenWallpaperStops.size() && t > screenWallpaperStops[i].location)
            ++i;
        const ScreenWallpaperStop& a = screenWallpaperStops[i - 1];
        const ScreenWallpaperStop& b = screenWallpaperStops[i];
        const double f = std::clamp((t - a.location) / (b.location - a.location), 0.0, 1.0);
        std::array<int, 3> rgb;
        for (int c = 0; c < 3; ++c)
            rgb[c] = int(std::lround(255 * ((1 - f) * sRGBFromLinear(a.linearColor[c]) + f * sRGBFromLinear(b.linearColor[c]))));
        return rgb;
    };
    std::get<RenderScene::Device>(scene->layers[0].content).screenImage.reset();
    const OffscreenImage wallpaper = test::renderScene(test::makeRenderer(scene), 264, 574);
    for (const double t : { 0.06, 0.25, 0.5, 0.75, 0.94 }) {
        const int y = int(screen.minY() + t * screen.height());
        const std::array<int, 3> shown = test::rgbAt(wallpaper, int(screen.midX()), y);
        const std::array<int, 3> expected = wallpaperAt((y + 0.5 - screen.minY()) / screen.height());
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(shown[c], expected[c], 4) << "channel " << c << " at " << t << " of the screen's height";
    }

    ImageAsset unreadable = test::solidScreenshot(8, 16, 255, 0, 0);
    unreadable.image.reset();
    std::get<RenderScene::Device>(scene->layers[0].content).screenImage = unreadable;
    const OffscreenImage failed = test::renderScene(test::makeRenderer(scene), 264, 574);
    for (const int c : test::rgbAt(failed, int(screen.midX()), int(screen.midY())))
        EXPECT_LT(c, 12);
}

TEST_F(ViewportRendererTest, RightHalfRegionMatchesTheRightHalfOfTheWholeScene)
{
    BackgroundGradient gradient;
    gradient.stops = { { colorFromBytes(250, 200, 120), 0 }, { colorFromBytes(90, 60, 200), 1 } };
    gradient.angle = 135;
    scene->background = SceneBackground::gradient(gradient);
    scene->lighting = LightSetup::spotlight;
    RenderScene::Device device = test::deviceLayer("iphone-air", { 0.2f, 0, 0 }, { -6, -22, 0 });
    device.screenImage = test::appScreenshot(86, 186);
    scene->layers.push_back({ device, true });
    const auto renderer = test::makeRenderer(scene);

    const OffscreenImage whole = test::renderScene(renderer, 264, 574);
    const OffscreenImage half = test::renderScene(renderer, 132, 574, Rect(132, 0, 132, 574));
    int differing = 0;
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const std::array<int, 3> a = test::rgbAt(half, x, y);
            const std::array<int, 3> b = test::rgbAt(whole, x + 132, y);
            if (std::abs(a[0] - b[0]) > 3 || std::abs(a[1] - b[1]) > 3 || std::abs(a[2] - b[2]) > 3)
                ++differing;
        }
    }
    // Only antialiased edges may round differently.
    EXPECT_LT(differing, half.width * half.height / 200);
}

TEST_F(ViewportRendererTest, HigherDevicesCoverLowerOnesWhateverTheirDepth)
{
    // The lower device stands nearer the camera, yet the one stacked above it covers it.
    RenderScene::Device lower = test::deviceLayer("iphone-18-pro", { 0, 0, 1.5f });
    lower.screenImage = test::solidScreenshot(8, 8, 255, 0, 0);
    RenderScene::Device upper = test::deviceLayer("iphone-18-pro", { 0.1f, 0, -1.5f });
    upper.screenImage = test::solidScreenshot(8, 8, 0, 255, 0);
    scene->layers = { { lower, true }, { upper, true } };
    const OffscreenImage image = test::renderScene(test::makeRenderer(scene), 264, 574);
    const std::array<int, 3> centre = test::rgbAt(image, 140, 287);
    EXPECT_LT(centre[0], 40);
    EXPECT_GT(centre[1], 200);
}

TEST_F(ViewportRendererTest, TextShowsOverTheDevicesBelowItAndUnderThoseAbove)
{
    RenderScene::Device device = test::deviceLayer("iphone-18-pro");
    device.screenImage = test::solidScreenshot(8, 8, 0, 0, 255);
    const RenderScene::Text text = redText("WW", 30, 60, 40, { 132, 287 });
    const auto renderer = test::makeRenderer(scene);

    scene->layers = { { text, true }, { device, true } };
    EXPECT_TRUE(redBounds(test::renderScene(renderer, 264, 574)).isNull());
    scene->layers = { { device, true }, { text, true } };
    EXPECT_FALSE(redBounds(test::renderScene(renderer, 264, 574)).isNull());
}

TEST_F(ViewportRendererTest, ShadowsFollowCastersAndLightOnly)
{
    RenderScene::Device device = test::deviceLayer("iphone-18-pro");
    scene->layers.push_back({ device, true });
    const auto renderer = test::makeRenderer(scene);
    auto render = [&] { return test::renderScene(renderer, 66, 144); };

    const OffscreenImage shadowed = render();
    render();
    EXPECT_EQ(renderer->shadowPassCount(), 1);

    // Colour, screen and background changes keep the shadow map.
    std::get<RenderScene::Device>(scene->layers[0].content).appearance = appearance(DeviceFinish::black);
    std::get<RenderScene::Device>(scene->layers[0].content).screenImage = test::solidScreenshot(4, 4, 9, 9, 9);
    scene->background = SceneBackground::color(colorFromBytes(200, 200, 200));
    render();
    EXPECT_EQ(renderer->shadowPassCount(), 1);
    EXPECT_EQ(renderer->backdropShadowPassCount(), 1);

    // A scene of another size needs the backdrop's shadow drawn again, but not the map.
    scene->size = { 300, 574 };
    render();
    EXPECT_EQ(renderer->shadowPassCount(), 1);
    EXPECT_EQ(renderer->backdropShadowPassCount(), 2);

    std::get<RenderScene::Device>(scene->layers[0].content).transform.position.x = 0.3f;
    render();
    EXPECT_EQ(renderer->shadowPassCount(), 2);
    scene->lighting = LightSetup::daylight;
    render();
    EXPECT_EQ(renderer->shadowPassCount(), 3);

    // A hidden device casts no shadow: the picture equals the empty scene's.
    scene->layers[0].isVisible = false;
    const OffscreenImage hidden = render();
    EXPECT_EQ(renderer->shadowPassCount(), 4);
    scene->layers.clear();
    const OffscreenImage empty = test::renderScene(test::makeRenderer(scene), 66, 144);
    EXPECT_EQ(hidden.bytes, empty.bytes);
}

// The targets of one 4× multisampled frame of `width` × `height`, as the offscreen render makes them.
gpu::RenderPassDescriptor framePass(gpu::Device& device, int width, int height)
{
    auto make = [&](gpu::PixelFormat format, int samples, gpu::TextureUsage usage) {
        gpu::TextureDescriptor descriptor;
        descriptor.pixelFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.sampleCount = samples;
        descriptor.usage = usage;
        return device.makeTexture(descriptor);
    };
    gpu::RenderPassDescriptor pass;
    pass.colorAttachment.texture = make(gpu::PixelFormat::bgra8Unorm_srgb, 4, gpu::TextureUsage::renderTarget);
    pass.colorAttachment.resolveTexture = make(gpu::PixelFormat::bgra8Unorm_srgb, 1, gpu::TextureUsage::shaderReadAndRenderTarget);
    pass.colorAttachment.storeAction = gpu::StoreAction::multisampleResolve;
    pass.depthAttachment.texture = make(gpu::PixelFormat::depth32Float, 4, gpu::TextureUsage::renderTarget);
    return pass;
}

TEST_F(ViewportRendererTest, ShadowMapCountsAsDrawnOnlyOnceItsCommandBufferCompleted)
{
    scene->layers.push_back({ test::deviceLayer("iphone-18-pro"), true });
    const auto renderer = test::makeRenderer(scene);
    const auto device = test::renderDevice();
    const auto queue = device->makeCommandQueue();
    const gpu::RenderPassDescriptor pass = framePass(*device, 66, 144);
    auto frame = [&](bool fail) {
        const auto commandBuffer = queue->makeCommandBuffer();
        renderer->encodeScene(*commandBuffer, pass, std::nullopt);
        EXPECT_FALSE(renderer->hasValidShadowMap()) << "valid before the GPU drew it";
        if (fail)
            commandBuffer->recordError("simulated fault");
        bool completed = false;
        commandBuffer->addCompletedHandler([&] { completed = true; });
        commandBuffer->commit();
        ASSERT_TRUE(test::spinUntil([&] { return completed; }, 60000));
    };

    frame(true);
    EXPECT_FALSE(renderer->hasValidShadowMap());
    EXPECT_EQ(renderer->shadowPassCount(), 1);
    // The failed pass is drawn again with the next frame, and kept once that one completed.
    frame(false);
    EXPECT_TRUE(renderer->hasValidShadowMap());
    EXPECT_EQ(renderer->shadowPassCount(), 2);
    test::renderScene(renderer, 66, 144);
    EXPECT_EQ(renderer->shadowPassCount(), 2);
}

TEST_F(ViewportRendererTest, FailedScreenshotUploadFailsTheRender)
{
    RenderScene::Device phone = test::deviceLayer("iphone-18-pro");
    phone.screenImage = test::solidScreenshot(8, 16, 200, 10, 10);
    scene->layers.push_back({ phone, true });
    const auto renderer = test::makeRenderer(scene);
    ScreenTextureCache& screens = RenderResources::shared(test::renderDevice())->screenTextures();
    screens.setBeforeUploadCommit([](gpu::CommandBuffer& commandBuffer) { commandBuffer.recordError("simulated fault"); });
    struct Restore {
        ScreenTextureCache& cache;
        ~Restore() { cache.setBeforeUploadCommit(nullptr); }
    } restore { screens };

    EXPECT_THROW(test::renderScene(renderer, 66, 144), RenderError);
    EXPECT_EQ(renderer->shadowPassCount(), 0) << "nothing is encoded for a frame that fails";
    EXPECT_TRUE(std::find(screens.recent().begin(), screens.recent().end(), phone.screenImage->id) == screens.recent().end());
    screens.setBeforeUploadCommit(nullptr);
    test::renderScene(renderer, 66, 144);
    EXPECT_EQ(screens.recent().back(), phone.screenImage->id);
}

TEST_F(ViewportRendererTest, DeviceWithoutAMeshFileIsLeftOut)
{
    RenderScene::Device missing = test::deviceLayer("iphone-18-pro");
    missing.spec.identifier = "no-such-model";
    scene->layers.push_back({ missing, true });
    const OffscreenImage withMissing = test::renderScene(test::makeRenderer(scene), 66, 144);
    scene->layers.clear();
    const OffscreenImage empty = test::renderScene(test::makeRenderer(scene), 66, 144);
    EXPECT_EQ(withMissing.bytes, empty.bytes);
}

TEST_F(ViewportRendererTest, TextLayerAppearsWhereItsFrameIs)
{
    scene->background = SceneBackground::color({ 1, 1, 1 });
    const RenderScene::Text text = redText("WWWW", 60, 200, 80, { 132, 100 });
    scene->layers.push_back({ text, true });
    const auto renderer = test::makeRenderer(scene);

    // At twice the scene's size the text is drawn at twice the scale, inside its doubled box.
    const OffscreenImage image = test::renderScene(renderer, 528, 1148);
    const Rect ink = redBounds(image);
    ASSERT_FALSE(ink.isNull());
    const Rect box(2 * 32, 2 * 60, 2 * 200, 2 * 80);
    EXPECT_TRUE(box.contains(ink.origin));
    EXPECT_LE(ink.maxX(), box.maxX());
    EXPECT_LE(ink.maxY(), box.maxY());
    EXPECT_NEAR(ink.midX(), box.midX(), 4);
    EXPECT_NEAR(ink.midY(), box.midY(), 12);

    // Below the region the text is not drawn at all.
    const OffscreenImage below = test::renderScene(renderer, 132, 144, Rect(0, 287, 264, 287));
    EXPECT_TRUE(redBounds(below).isNull());
}

// Its texture is labelled with the text: a label beyond the driver's limit once failed every
// render of the scene.
TEST_F(ViewportRendererTest, TextsFarLongerThanTheirBoxAreCutOffAtTheBox)
{
    scene->background = SceneBackground::color({ 1, 1, 1 });
    const OffscreenImage blank = test::renderScene(test::makeRenderer(scene), 264, 574);
    const Rect box(32, 60, 200, 80);
    for (const std::string& overlong : test::overlongTexts()) {
        SCOPED_TRACE(overlong.substr(0, 20) + "… of " + std::to_string(overlong.size()));
        RenderScene::Text text = redText(overlong, 24, float(box.width()), float(box.height()), { box.midX(), box.midY() });
        text.displayName = TextLayer::displayName(overlong);
        scene->layers = { { text, true } };
        OffscreenImage image;
        ASSERT_NO_THROW(image = test::renderScene(test::makeRenderer(scene), 264, 574));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!box.contains(Point { x + 0.5, y + 0.5 })) {
                    ASSERT_EQ(test::rgbAt(image, x, y), test::rgbAt(blank, x, y)) << "drawn outside the box at " << x << ", " << y;
                }
            }
        }
        EXPECT_FALSE(redBounds(image).isNull()) << "the text is drawn in its box";
    }
}

TEST_F(ViewportRendererTest, ImpossibleSizesFailInsteadOfReturningABlankPicture)
{
    const auto renderer = test::makeRenderer(scene);
    for (const auto& [width, height] : { std::pair { 0, 100 }, std::pair { 100, -1 }, std::pair { 16385, 10 } }) {
        try {
            test::renderScene(renderer, width, height);
            ADD_FAILURE() << width << " × " << height << " rendered";
        } catch (const RenderError& error) {
            EXPECT_EQ(error.errorCase(), RenderError::Case::textureAllocationFailed);
            EXPECT_STREQ(error.what(), "Could not allocate texture offscreen bgra8Unorm_srgb.");
        }
    }
}

} // namespace
} // namespace tolvo
