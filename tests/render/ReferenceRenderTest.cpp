#include "ImageComparison.h"
#include "RenderTestScenes.h"

#include "support/TestSupport.h"

#include "model/ScreenFinish.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tolvo {
namespace {

// Scenes worth looking at, as regression tests: each is rendered at a quarter of its size and
// compared with a small reference picture kept in tests/render/reference, and rendered at full
// size into the build tree for a person to look at.
//
// The references change only on purpose: run the suite with TOLVO_UPDATE_RENDER_REFERENCES=1,
// look at the pictures it wrote, and commit them with the change that explains them.
class ReferenceRenderTest : public ::testing::Test {
protected:
    // A channel may differ by this much anywhere (a software rasteriser of another version, or
    // on another processor, rounds a little differently) ...
    static constexpr int channelTolerance = 6;
    // ... and by more on this share of the pixels: edges whose coverage rounds the other way.
    static constexpr double differingShare = 0.005;

    void SetUp() override
    {
        if (!test::renderDevice())
            GTEST_SKIP() << "no OpenGL device";
    }

    static bool updatingReferences()
    {
        const char* update = std::getenv("TOLVO_UPDATE_RENDER_REFERENCES");
        return update && std::string(update) == "1";
    }

    static OffscreenImage renderAt(const RenderScene& scene, int width, std::optional<Rect> region)
    {
        auto shared = std::make_shared<RenderScene>(scene);
        const Rect shown = region.value_or(Rect(0, 0, scene.size.width, scene.size.height));
        const int height = int(width * shown.height() / shown.width());
        return test::renderScene(test::makeRenderer(shared), width, height, region);
    }

    void render(const std::string& name, const RenderScene& scene, int width, std::optional<Rect> region = std::nullopt)
    {
        SCOPED_TRACE(name);
        const std::filesystem::path output = test::outputDirectory("render");
        test::writePNG(renderAt(scene, width, region), output / (name + ".png"));

        const OffscreenImage small = renderAt(scene, width / 4, region);
        const std::filesystem::path reference = std::filesystem::path(TOLVO_RENDER_REFERENCE_DIR) / (name + ".png");
        if (updatingReferences()) {
            std::filesystem::create_directories(reference.parent_path());
            test::writePNG(small, reference);
            return;
        }
        const std::optional<OffscreenImage> expected = test::readPNG(reference);
        if (!expected) {
            test::writePNG(small, output / (name + "-small.png"));
            ADD_FAILURE() << "No reference picture " << reference
                          << "; make it with TOLVO_UPDATE_RENDER_REFERENCES=1, look at it and commit it";
            return;
        }
        const test::ImageDifference difference = test::compareImages(small, *expected, channelTolerance);
        if (difference.differingShare() > differingShare) {
            test::writePNG(small, output / (name + "-small.png"));
            test::writePNG(test::differenceImage(small, *expected, channelTolerance), output / (name + "-difference.png"));
            ADD_FAILURE() << "The render differs from " << reference << ": " << difference.describe() << "; see "
                          << output / (name + "-small.png") << " and " << output / (name + "-difference.png");
        }
    }

    // A store screenshot as a designer would set it up: headline above a turned phone.
    static RenderScene productScene()
    {
        RenderScene scene;
        BackgroundGradient gradient;
        gradient.stops = { { colorFromBytes(255, 214, 170), 0 }, { colorFromBytes(255, 138, 128), 0.55f },
                           { colorFromBytes(196, 92, 160), 1 } };
        gradient.angle = 160;
        scene.background = SceneBackground::gradient(gradient);
        RenderScene::Text headline;
        headline.content = TextContent::defaultValue();
        headline.content.text = "Track every *run*\nin one glance";
        headline.content.fontSize = 104;
        headline.content.color = { 1, 1, 1 };
        headline.center = { 660, 330 };
        scene.layers.push_back({ headline, true });
        RenderScene::Device device = test::deviceLayer("iphone-18-pro-max", { 0, -0.25f, 0 }, { -6, -22, 0 });
        device.screenImage = test::appScreenshot(645, 1398);
        device.screenFinish = ScreenFinish::glossy;
        scene.layers.push_back({ device, true });
        return scene;
    }
};

TEST_F(ReferenceRenderTest, ProductSceneWithHeadline)
{
    render("product-headline", productScene(), 660);
}

TEST_F(ReferenceRenderTest, MixedScriptHeadline)
{
    // Arabic, Devanagari, Chinese and colour emoji in one headline, each from its own font.
    RenderScene scene;
    scene.background = SceneBackground::color(colorFromBytes(250, 246, 238));
    RenderScene::Text headline;
    headline.content = TextContent::defaultValue();
    headline.content.text = "مرحبا 👋🏽 नमस्ते\n你好 *世界* 🇯🇵 🎉";
    headline.content.fontSize = 110;
    headline.content.width = 1200;
    headline.content.height = 460;
    headline.content.color = colorFromBytes(28, 28, 34);
    headline.center = { 660, 400 };
    scene.layers.push_back({ headline, true });
    render("mixed-script-headline", scene, 1320, Rect(0, 150, 1320, 500));
}

TEST_F(ReferenceRenderTest, EachLightSetup)
{
    for (LightSetup setup : allCases<LightSetup>()) {
        RenderScene scene = productScene();
        scene.background = SceneBackground::color(colorFromBytes(236, 234, 230));
        std::get<RenderScene::Text>(scene.layers[0].content).content.color = colorFromBytes(24, 24, 28);
        scene.lighting = setup;
        render("light-" + std::string(toString(setup)), scene, 440);
    }
}

TEST_F(ReferenceRenderTest, ScreenFinishesCloseUp)
{
    for (ScreenFinish finish : allCases<ScreenFinish>()) {
        RenderScene scene = productScene();
        scene.layers.erase(scene.layers.begin());
        auto& device = std::get<RenderScene::Device>(scene.layers[0].content);
        device.screenFinish = finish;
        device.appearance = appearance(DeviceFinish::glacier);
        render("finish-" + std::string(toString(finish)), scene, 600, Rect(260, 760, 800, 800));
    }
}

TEST_F(ReferenceRenderTest, NewDeviceShowsTheWallpaper)
{
    // A device as it is added: no screenshot, plain glass, its model's first finish.
    RenderScene scene = productScene();
    auto& device = std::get<RenderScene::Device>(scene.layers[1].content);
    device.screenImage.reset();
    device.screenFinish = ScreenFinish::plain;
    render("wallpaper-screen", scene, 440);
}

TEST_F(ReferenceRenderTest, FramesAndColours)
{
    RenderScene scene;
    scene.size = { 2868, 1320 };
    scene.background = SceneBackground::color(colorFromBytes(22, 24, 30));
    scene.lighting = LightSetup::spotlight;
    const char* models[] = { "iphone-air", "iphone-18-pro", "iphone-air" };
    const DeviceFinish finishes[] = { DeviceFinish::skyBlue, DeviceFinish::silver, DeviceFinish::lightGold };
    for (int i = 0; i < 3; ++i) {
        RenderScene::Device device = test::deviceLayer(models[i], { (i - 1) * 1.25f, 0, 0 }, { 0, float(i - 1) * -28 + 180, 0 });
        device.appearance = appearance(finishes[i]);
        scene.layers.push_back({ device, true });
    }
    render("backs-spotlight", scene, 900);
}

TEST_F(ReferenceRenderTest, EachModel)
{
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        RenderScene scene;
        RenderScene::Device device = test::deviceLayer(spec.identifier, glm::vec3(0.0f), glm::vec3(-6, -22, 0));
        device.screenImage = test::appScreenshot(430, 932);
        scene.layers.push_back({ device, true });
        render("model-" + spec.identifier, scene, 440);
    }
}

} // namespace
} // namespace tolvo
