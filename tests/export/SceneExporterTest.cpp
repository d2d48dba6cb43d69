/*
 * Renders small scenes through SceneExporter and checks both the raw pixels and the PNG made from
 * them, along with the phases reported on the way. The exporter's calls go through `finish`, whose
 * result is then called to get the value or to throw the export's error.
 */
#include "ExportFixture.h"
#include "export/SceneExporter.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;
using Phase = SceneExporter::Phase;

namespace {

class SceneExporterTest : public GPUTest {};

} // namespace

TEST_F(SceneExporterTest, ThePNGDecodesToTheRenderedPixelsAtTheScaledSize)
{
    auto scene = smallScene("Hi");
    // The same scene is rendered once to raw pixels and once to PNG; the first result is the
    // reference for the second.
    auto pixels = finish(SceneExporter::renderPixels(*scene, ExportScale::x2))();
    ASSERT_EQ(pixels.width, 96);
    ASSERT_EQ(pixels.height, 128);

    std::vector<Phase> heard;
    auto png = finish(SceneExporter::renderPNG(scene, ExportScale::x2, [&](Phase phase) { heard.push_back(phase); }))();
    EXPECT_EQ(heard, (std::vector<Phase> { Phase::rendering, Phase::encoding }));
    expectPngDecodesToPixels(png, pixels.bytes, 96, 128);
    const QImage decoded = QImage::fromData(png.data(), int(png.size()), "PNG");
    EXPECT_FALSE(decoded.hasAlphaChannel());
    // Not an empty or black picture: the background's colour is there.
    EXPECT_EQ(qBlue(decoded.pixel(1, 1)) > qRed(decoded.pixel(1, 1)), true);
}

TEST_F(SceneExporterTest, ASideOverTheLimitFailsBeforeRenderingAndOneAtItRenders)
{
    std::vector<Phase> heard;
    try {
        // At x3 the sides become 5462 × 3 = 16386 and 64 × 3 = 192, so the width alone is over the
        // limit, by two pixels.
        finish(SceneExporter::renderPNG(smallScene("Wide", { 5462, 64 }), ExportScale::x3, [&](Phase phase) { heard.push_back(phase); }))();
        FAIL() << "16386 pixels must not render";
    } catch (const SceneExporter::ExportError& error) {
        EXPECT_EQ(error.errorCase(), SceneExporter::ExportError::Case::tooLarge);
        EXPECT_EQ(error.width(), 16386);
        EXPECT_EQ(error.height(), 192);
        EXPECT_EQ(error.limit(), 16384);
        EXPECT_EQ(error.errorDescription(),
                  "16386 × 192 px is larger than this computer can render (16384 px per side). Try a smaller scale.");
    }
    // The rendering phase is announced before the size is refused; encoding is not reached.
    EXPECT_EQ(heard, (std::vector<Phase> { Phase::rendering }));

    // 8192 × 2 is exactly 16384: the limit itself is still allowed.
    auto edge = finish(SceneExporter::renderPixels(*smallScene("Edge", { 8192, 16 }), ExportScale::x2))();
    EXPECT_EQ(edge.width, 16384);
    EXPECT_EQ(edge.height, 32);
}
