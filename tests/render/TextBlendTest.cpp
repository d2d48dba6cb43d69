#include "ImageComparison.h"
#include "RenderTestScenes.h"

#include "model/DeviceProjection.h"
#include "render/RenderTargets.h"
#include "render/TextQuad.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tolvo {
namespace {

// A store screenshot's headline: 110 pixel bold type in the default face (other scripts from
// their fallback fonts) on a flat background, measured in the export at 1× against the smaller
// pictures a person and an assistant look at.
class TextBlendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::renderDevice())
            GTEST_SKIP() << "no OpenGL device";
    }

    struct Shade {
        const char* name;
        Color text;
        Color background;
    };
    static Shade darkOnLight() { return { "dark on light", colorFromBytes(17, 18, 21), colorFromBytes(246, 244, 240) }; }
    static Shade lightOnDark() { return { "light on dark", colorFromBytes(255, 255, 255), colorFromBytes(20, 22, 28) }; }

    static constexpr int sceneWidth = 1290;
    static constexpr int sceneHeight = 2796;

    static RenderScene::Text headline(const std::string& text, const Shade& shade)
    {
        RenderScene::Text layer;
        layer.content = TextContent::defaultValue();
        layer.content.text = text;
        layer.content.fontSize = 110;
        layer.content.weight = TextWeight::bold;
        layer.content.color = shade.text;
        layer.content.width = 1100;
        layer.content.height = 280;
        // Whole pixels at 1×, so the export's text pixels are the bitmap's.
        layer.center = { 645, 420 };
        layer.displayName = "Headline";
        return layer;
    }

    static std::shared_ptr<RenderScene> scene(const Shade& shade, std::optional<RenderScene::Text> text)
    {
        auto made = std::make_shared<RenderScene>();
        made->size = { sceneWidth, sceneHeight };
        made->background = SceneBackground::color(shade.background);
        if (text)
            made->layers.push_back({ *text, true });
        return made;
    }

    // The export and the assistant's render: the whole scene drawn into `width` × `height`.
    static OffscreenImage exported(const std::shared_ptr<RenderScene>& drawn, int width, int height,
                                   bool multisampledEverywhere = false)
    {
        const auto renderer = test::makeRenderer(drawn);
        renderer->setCompositesAroundDevices(!multisampledEverywhere);
        return test::renderScene(renderer, width, height);
    }

    // The canvas: the scene drawn into the live view's targets at `zoom` view pixels per scene pixel.
    static OffscreenImage canvas(const std::shared_ptr<RenderScene>& drawn, double zoom)
    {
        const int width = int(std::lround(sceneWidth * zoom));
        const int height = int(std::lround(sceneHeight * zoom));
        const auto device = test::renderDevice();
        const auto queue = device->makeCommandQueue();
        const gpu::RenderPassDescriptor targets = makeRenderTargets(*device, width, height, "viewport");
        const auto renderer = test::makeRenderer(drawn);
        const auto commandBuffer = queue->makeCommandBuffer();
        renderer->encodeScene(*commandBuffer, targets, Rect(0, 0, sceneWidth, sceneHeight));
        bool completed = false;
        commandBuffer->addCompletedHandler([&] { completed = true; });
        commandBuffer->commit();
        if (!test::spinUntil([&] { return completed; }, 120000))
            throw std::runtime_error("the canvas frame did not finish");
        OffscreenImage image;
        image.width = width;
        image.height = height;
        image.bytes.resize(image.bytesPerRow() * std::size_t(height));
        if (!targets.colorAttachment.resolveTexture->getBytes(image.bytes.data(), image.bytesPerRow(), { 0, 0, width, height }))
            throw std::runtime_error("the canvas frame could not be read back");
        return image;
    }

    static double grey(const std::uint8_t* bgra) { return (bgra[0] + bgra[1] + bgra[2]) / (3 * 255.0); }

    // How much ink the text puts down, in scene pixels of full text colour: over the text box (and
    // a margin), each pixel's step from the bare background towards the text colour, as a person
    // sees it (the pictures' own sRGB values). Equal ink at two scales reads equally dark.
    static double ink(const OffscreenImage& withText, const OffscreenImage& bare, const Rect& frame, double scale,
                      const Shade& shade)
    {
        const double textGrey = (shade.text.r + shade.text.g + shade.text.b) / 3;
        const int left = std::max(0, int(std::floor(frame.minX() * scale)) - 3);
        const int top = std::max(0, int(std::floor(frame.minY() * scale)) - 3);
        const int right = std::min(withText.width, int(std::ceil(frame.maxX() * scale)) + 3);
        const int bottom = std::min(withText.height, int(std::ceil(frame.maxY() * scale)) + 3);
        double sum = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const double background = grey(bare.pixel(x, y));
                sum += (background - grey(withText.pixel(x, y))) / (background - textGrey);
            }
        }
        return sum / (scale * scale);
    }

    static double linearFromSRGB(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
    static double srgbFromLinear(double c)
    {
        return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    }

    // The bare picture with the text's bitmap at 1× laid over it: in sRGB, as 2D compositors lay
    // premultiplied sRGB pixels, or (`linearLight`) with the coverage mixed in linear light.
    static OffscreenImage composited(const OffscreenImage& bare, const RenderScene::Text& text, bool linearLight)
    {
        const Rect frame = textLayerFrame(text.center, text.content);
        const Rect pixels = *visibleTextPixels(frame, Rect(0, 0, sceneWidth, sceneHeight), 1);
        const std::optional<TextBitmap> bitmap = text.content.renderBitmap(pixels, 1);
        if (!bitmap)
            throw std::runtime_error("the headline could not be rasterised");
        OffscreenImage result = bare;
        for (int y = 0; y < bitmap->height; ++y) {
            for (int x = 0; x < bitmap->width; ++x) {
                const std::uint8_t* source = &bitmap->bytes[(std::size_t(y) * std::size_t(bitmap->width) + std::size_t(x)) * 4];
                const int column = int(frame.minX() + pixels.minX()) + x;
                const int row = int(frame.minY() + pixels.minY()) + y;
                std::uint8_t* target = result.bytes.data() + std::size_t(row) * result.bytesPerRow() + std::size_t(column) * 4;
                const double alpha = source[3] / 255.0;
                for (int channel = 0; channel < 3; ++channel) {
                    const double below = target[channel] / 255.0;
                    double mixed = source[channel] / 255.0 + below * (1 - alpha);
                    if (linearLight && alpha > 0) {
                        const double colour = std::min(1.0, source[channel] / 255.0 / alpha);
                        mixed = srgbFromLinear(linearFromSRGB(colour) * alpha + linearFromSRGB(below) * (1 - alpha));
                    }
                    target[channel] = std::uint8_t(std::lround(std::clamp(mixed, 0.0, 1.0) * 255));
                }
            }
        }
        return result;
    }

    static const std::vector<std::pair<const char*, std::string>>& headlines()
    {
        static const std::vector<std::pair<const char*, std::string>> texts = {
            { "Latin", "Track your habits every day" },
            { "Japanese", "毎日の習慣を記録しよう" },
            { "Korean", "매일 습관을 기록하세요" },
            { "Hindi", "हर दिन अपनी आदतें देखें" },
            { "Arabic", "تابع عاداتك كل يوم" },
        };
        return texts;
    }
};

TEST_F(TextBlendTest, ExportLaysTheTextBitmapOverTheSceneInSRGB)
{
    for (const Shade& shade : { darkOnLight(), lightOnDark() }) {
        for (const bool multisampled : { false, true }) {
            const OffscreenImage bare = exported(scene(shade, std::nullopt), sceneWidth, sceneHeight, multisampled);
            for (const auto& [script, text] : { headlines()[0], headlines()[1] }) {
                SCOPED_TRACE(std::string(script) + ", " + shade.name + (multisampled ? ", multisampled" : ", single-sampled"));
                const RenderScene::Text layer = headline(text, shade);
                const OffscreenImage drawn = exported(scene(shade, layer), sceneWidth, sceneHeight, multisampled);

                // Edge pixels mix text and background as the text's own pixels were mixed, and
                // full coverage is exactly the text colour.
                const test::ImageDifference difference = test::compareImages(drawn, composited(bare, layer, false), 1);
                EXPECT_EQ(difference.differing, 0) << difference.describe();

                // The export at 1× reads within 5 % as dark as when coverage was mixed in linear light.
                const Rect frame = textLayerFrame(layer.center, layer.content);
                const double now = ink(drawn, bare, frame, 1, shade);
                const double before = ink(composited(bare, layer, true), bare, frame, 1, shade);
                EXPECT_NEAR(now / before, 1, 0.05) << "ink " << now << " against " << before;
            }
        }
    }
}

TEST_F(TextBlendTest, HeadlinesReadAsDarkOnTheCanvasAndInSmallRendersAsInTheExport)
{
    for (const Shade& shade : { darkOnLight(), lightOnDark() }) {
        const OffscreenImage bareExport = exported(scene(shade, std::nullopt), sceneWidth, sceneHeight);
        // The assistant's render at a largest side of 512.
        const int smallWidth = int(std::lround(sceneWidth * 512.0 / sceneHeight));
        const OffscreenImage bareSmall = exported(scene(shade, std::nullopt), smallWidth, 512);
        const double zoom = 0.17;
        const OffscreenImage bareCanvas = canvas(scene(shade, std::nullopt), zoom);
        for (const auto& [script, text] : headlines()) {
            SCOPED_TRACE(std::string(script) + ", " + shade.name);
            const RenderScene::Text layer = headline(text, shade);
            const Rect frame = textLayerFrame(layer.center, layer.content);
            const double full = ink(exported(scene(shade, layer), sceneWidth, sceneHeight), bareExport, frame, 1, shade);
            ASSERT_GT(full, 1000) << "the headline shows in the export";

            const double smallScale = std::min(512.0 / sceneHeight, double(smallWidth) / sceneWidth);
            const double small = ink(exported(scene(shade, layer), smallWidth, 512), bareSmall, frame, smallScale, shade);
            EXPECT_NEAR(small / full, 1, 0.05) << "render at 512: ink " << small << " against " << full;

            const double canvasScale = std::min(bareCanvas.height / double(sceneHeight), bareCanvas.width / double(sceneWidth));
            const double zoomed = ink(canvas(scene(shade, layer), zoom), bareCanvas, frame, canvasScale, shade);
            EXPECT_NEAR(zoomed / full, 1, 0.05) << "canvas at 17 %: ink " << zoomed << " against " << full;
        }
    }
}

} // namespace
} // namespace tolvo
