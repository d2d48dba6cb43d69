#include "ExportFixture.h"
#include "export/SceneExporter.h"
#include "support/OverlongTexts.h"
#include "support/PngPixelCheck.h"

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

class LongTextExportTest : public GPUTest {};

} // namespace

// A text of any length exports: the PNG holds the scene with the text cut off at its box.
TEST_F(LongTextExportTest, TextsFarLongerThanTheirBoxExportCutOffAtTheBox)
{
    const SceneSize size { 400, 300 };
    const QRect box(50, 100, 300, 100);
    auto scene = smallScene("Overlong", size, { 1, 1, 1 });
    TextLayer& text = *scene->layers()[0].textLayer();
    text.center.set(glm::vec2(200, 150));
    TextContent content = text.content.get();
    content.fontSize = 30;
    content.width = float(box.width());
    content.height = float(box.height());
    content.color = { 1, 0, 0 };

    content.text = " ";
    text.content.set(content);
    StrictPng blank;
    ASSERT_NO_FATAL_FAILURE(decodePngStrictly(finish(SceneExporter::renderPNG(scene, ExportScale::x1))(), blank));

    for (const std::string& overlong : overlongTexts()) {
        SCOPED_TRACE(overlong.substr(0, 20) + "… of " + std::to_string(overlong.size()));
        content.text = overlong;
        text.content.set(content);
        std::vector<std::uint8_t> png;
        ASSERT_NO_THROW(png = finish(SceneExporter::renderPNG(scene, ExportScale::x1))());
        StrictPng exported;
        ASSERT_NO_FATAL_FAILURE(decodePngStrictly(png, exported));
        ASSERT_EQ(exported.width, size.width);
        ASSERT_EQ(exported.height, size.height);
        int inked = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const bool same = std::equal(exported.pixel(x, y), exported.pixel(x, y) + 3, blank.pixel(x, y));
                if (!box.contains(x, y)) {
                    ASSERT_TRUE(same) << "drawn outside the box at " << x << ", " << y;
                }
                inked += !same;
            }
        }
        EXPECT_GT(inked, box.width() * box.height() / 20) << "the text is drawn in its box";
    }
}
