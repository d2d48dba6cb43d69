#include "MCPTestSupport.h"

#include "mcp/tools/RenderTools.h"
#include "model/LinkedDocumentFixture.h"
#include "support/OverlongTexts.h"
#include "support/PngPixelCheck.h"

#include <QColor>
#include <QImage>

#include <fstream>

namespace tolvo {
namespace {

class RenderToolsTest : public test::ToolCallFixture {
protected:
    RenderToolsTest()
    {
        // Flat backgrounds of their own, so that every picture can be checked for its scene.
        linked.scene(0).background.set(SceneBackground::color(colorFromHex(backgrounds[0])));
        linked.scene(1).background.set(SceneBackground::color(colorFromHex(backgrounds[1])));
        linked.document->selectScene(linked.scene(1));
        open(linked.document);
    }

    static constexpr std::uint32_t backgrounds[2] = { 0x2050C0, 0x30A060 };

    // The picture of a successful render's image item, decoded.
    QImage rendered(const JSONValue& result)
    {
        const auto& content = *result.member("content")->ifArray();
        EXPECT_EQ(content.size(), 2u);
        if (content.size() < 2)
            return {};
        EXPECT_EQ(*content[1].member("mimeType"), JSONValue("image/png"));
        const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(*content[1].member("data")->ifString()));
        return test::decodedPng({ png.begin(), png.end() });
    }
    // Checks that `image` is a whole picture of `size` showing scene `index`: its lower right
    // corner, clear of the layers, has the scene's background.
    static void expectSceneImage(const QImage& image, QSize size, int index)
    {
        ASSERT_EQ(image.size(), size);
        const QColor corner = image.pixelColor(size.width() - 1, size.height() - 1);
        const QColor background { QRgb(backgrounds[index]) };
        EXPECT_LE(std::abs(corner.red() - background.red()) + std::abs(corner.green() - background.green())
                      + std::abs(corner.blue() - background.blue()), 3)
            << corner.name().toStdString() << " is not " << background.name().toStdString();
    }
    // Checks every file an export listed, each for the scene whose name it carries ("S0", "S1").
    void expectExportedScenes(const std::string& folder, const std::vector<std::string>& files, QSize size)
    {
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            expectSceneImage(test::decodedPngFile(std::filesystem::path(folder) / file), size, file.find("S1") != std::string::npos ? 1 : 0);
        }
    }
    // Pixels of `image` close to pure red.
    static int redPixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 40 && c.blue() < 40;
            }
        }
        return count;
    }
    std::string text(const JSONValue& result) { return *(*result.member("content")->ifArray())[0].member("text")->ifString(); }

    std::vector<std::string> listed(const JSONValue& result)
    {
        std::vector<std::string> names;
        for (const JSONValue& name : *result.member("files")->ifArray())
            names.push_back(*name.ifString());
        return names;
    }

    test::LinkedDocument linked;
    test::TemporaryDirectory dir;
};

TEST(RenderToolsSize, TheLongestSideComesDownToMaxSideAndNeverGoesUp)
{
    EXPECT_EQ(MCPTools::fittedRenderSize(1290, 2796, 1024), std::pair(472, 1024));
    EXPECT_EQ(MCPTools::fittedRenderSize(2796, 1290, 1000), std::pair(1000, 461));
    EXPECT_EQ(MCPTools::fittedRenderSize(800, 600, 2048), std::pair(800, 600));
    EXPECT_EQ(MCPTools::fittedRenderSize(64, 8192, 128), std::pair(1, 128));
}

TEST_F(RenderToolsTest, RenderSceneAnswersWithTheSelectedSceneAsAnImageWithinMaxSide)
{
    linked.scene(1).resize(1290, 2796);
    linked.scene(1).name.set("Hero");
    const JSONValue result = callResult("render_scene");
    ASSERT_FALSE(lastWasError) << result.encodedData();
    EXPECT_EQ(text(result), "Scene \"Hero\" (1290\u00d72796), rendered at 472\u00d71024.");
    expectSceneImage(rendered(result), QSize(472, 1024), 1);

    const JSONValue small = callResult("render_scene", JSONValue::object({ { "scene_id", linked.scene(0).id.toString() }, { "max_side", 128 } }));
    expectSceneImage(rendered(small), QSize(100, 100), 0);
    EXPECT_EQ(failure("render_scene", JSONValue::object({ { "max_side", 127 } })), "max_side must be between 128.0 and 2048.0; got 127.0.");
    EXPECT_EQ(failure("render_scene", JSONValue::object({ { "max_side", 2049 } })), "max_side must be between 128.0 and 2048.0; got 2049.0.");
    EXPECT_EQ(failure("render_scene", JSONValue::object({ { "mode", "FR" } })), "The document has no mode named FR. Its modes: EN, DE.");
    EXPECT_EQ(failure("render_scene", JSONValue::object({ { "mode", " " } })), "mode can't be empty.");
}

// A headline far longer than its box renders, cut off at the box, instead of failing the scene.
TEST_F(RenderToolsTest, RenderSceneDrawsTextsFarLongerThanTheirBox)
{
    MockupScene& scene = linked.scene(0);
    TextLayer& headline = linked.text(0, 0);
    for (const std::string& overlong : test::overlongTexts()) {
        SCOPED_TRACE(overlong.size());
        TextContent content = headline.content.get();
        content.text = overlong;
        headline.content.set(content);
        const JSONValue result = callResult("render_scene", JSONValue::object({ { "scene_id", scene.id.toString() }, { "max_side", 256 } }));
        ASSERT_FALSE(lastWasError) << result.encodedData();
        EXPECT_EQ(rendered(result).size(), QSize(100, 100));
    }
}

TEST_F(RenderToolsTest, RenderSceneOfAnotherModeShowsItsCustomizedLayersAndLeavesTheDocumentAlone)
{
    MockupScene& scene = linked.scene(0);
    const UUID headline = linked.text(0, 0).id;
    scene.forkLayer(headline, linked.de);
    TextContent german = scene.layersForMode(linked.de)[0].textLayer()->content.peek();
    german.text = "\u2588\u2588\u2588\u2588";
    german.fontSize = 60;
    german.color = colorFromHex(0xFF0000);
    scene.layersForMode(linked.de)[0].textLayer()->content.set(german);

    const auto arguments = [&](const char* mode) { return JSONValue::object({ { "scene_id", scene.id.toString() }, { "mode", mode } }); };
    const QImage english = rendered(callResult("render_scene", arguments("en")));
    const QImage deutsch = rendered(callResult("render_scene", arguments("de")));
    expectSceneImage(english, QSize(100, 100), 0);
    expectSceneImage(deutsch, QSize(100, 100), 0);
    // Only the German picture shows the customized red headline.
    EXPECT_EQ(redPixels(english), 0);
    EXPECT_GT(redPixels(deutsch), 100);
    EXPECT_EQ(linked.document->modes->activeModeID.peek(), linked.en);
    EXPECT_FALSE(scene.shownModeID.peek());
}

TEST_F(RenderToolsTest, ExportScenesNamesFilesLikeTheAppAndReplacesOnlyThem)
{
    linked.scene(0).name.set("Same");
    linked.scene(1).name.set("same");
    const std::string folder = (dir.path() / "out" / "nested").string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/keep.txt") << "mine";

    const JSONValue result = call("export_scenes", JSONValue::object({ { "folder", folder }, { "scale", 2.9 } }));
    ASSERT_FALSE(lastWasError) << result.encodedData();
    EXPECT_EQ(listed(result), (std::vector<std::string> { "Same@2x.png", "same 2@2x.png" }));
    EXPECT_EQ(*result.member("folder"), JSONValue(folder));
    expectSceneImage(test::decodedPngFile(folder + "/Same@2x.png"), QSize(200, 200), 0);
    expectSceneImage(test::decodedPngFile(folder + "/same 2@2x.png"), QSize(200, 200), 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "/keep.txt"));

    linked.scene(1).isVisible.set(false);
    const JSONValue visible = call("export_scenes", JSONValue::object({ { "folder", folder }, { "scale", nullptr }, { "every_mode", "yes" } }));
    EXPECT_EQ(listed(visible), (std::vector<std::string> { "Same.png" }));
    expectSceneImage(test::decodedPngFile(folder + "/Same.png"), QSize(100, 100), 0);
    const JSONValue chosen = call("export_scenes", JSONValue::object({ { "folder", folder },
        { "scene_ids", JSONValue::array({ linked.scene(1).id.toString(), linked.scene(0).id.toString() }) } }));
    EXPECT_EQ(listed(chosen), (std::vector<std::string> { "same.png", "Same 2.png" }));
    expectSceneImage(test::decodedPngFile(folder + "/same.png"), QSize(100, 100), 1);
    expectSceneImage(test::decodedPngFile(folder + "/Same 2.png"), QSize(100, 100), 0);
}

TEST_F(RenderToolsTest, ExportScenesOfEveryModeWritesOneSubfolderPerMode)
{
    const std::string folder = (dir.path() / "Shots").string();
    const JSONValue result = call("export_scenes", JSONValue::object({ { "folder", folder + "/" }, { "every_mode", true } }));
    ASSERT_FALSE(lastWasError) << result.encodedData();
    EXPECT_EQ(listed(result), (std::vector<std::string> { "EN/S0.png", "EN/S1.png", "DE/S0.png", "DE/S1.png" }));
    expectExportedScenes(folder, listed(result), QSize(100, 100));

    const JSONValue older = call("export_scenes", JSONValue::object({ { "folder", folder }, { "every_mode_of", "table" },
        { "scene_ids", JSONValue::array({ linked.scene(1).id.toString() }) } }));
    EXPECT_EQ(listed(older), (std::vector<std::string> { "EN/S1.png", "DE/S1.png" }));
    expectExportedScenes(folder, listed(older), QSize(100, 100));
}

TEST_F(RenderToolsTest, ExportScenesChecksEveryArgumentBeforeMakingTheFolder)
{
    const std::string folder = (dir.path() / "never").string();
    const std::string file = (dir.path() / "file.png").string();
    std::ofstream(file) << "x";
    const auto with = [&](std::initializer_list<std::pair<std::string, JSONValue>> members) {
        JSONValue arguments = JSONValue::object(members);
        if (!arguments.member("folder"))
            arguments.set("folder", folder);
        return arguments;
    };
    const struct {
        JSONValue arguments;
        std::string message;
    } cases[] = {
        { JSONValue::object(), "Give a folder." },
        { JSONValue::object({ { "folder", 3 } }), "Give a folder." },
        { JSONValue::object({ { "folder", "out" } }), "folder must be an absolute path." },
        { JSONValue::object({ { "folder", folder + std::string("\0", 1) + "/c" } }), "folder must be an absolute path." },
        { with({ { "scale", 0.5 } }), "scale must be 1, 2 or 3." },
        { with({ { "scale", 4 } }), "scale must be 1, 2 or 3." },
        { with({ { "scale", "2" } }), "scale must be 1, 2 or 3." },
        { with({ { "scale", true } }), "scale must be 1, 2 or 3." },
        { with({ { "scale", 1e300 } }), "scale must be 1, 2 or 3." },
        { with({ { "scene_ids", JSONValue::array() } }), "scene_ids is empty." },
        { with({ { "scene_ids", JSONValue::array({ "nope" }) } }), "No scene has id nope. Call get_document to see the scenes." },
        { with({ { "every_mode_of", "Nothing" } }), "No collection has id or name Nothing. get_document lists the collections." },
        { with({ { "every_mode_of", nullptr } }), "Give collection_id; get_document lists the collections." },
        { with({ { "folder", file } }), file + " is a file, not a folder." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure("export_scenes", c.arguments), c.message) << c.arguments.encodedData();
    EXPECT_FALSE(std::filesystem::exists(folder));

    linked.scene(0).isVisible.set(false);
    linked.scene(1).isVisible.set(false);
    EXPECT_EQ(failure("export_scenes", with({})), "Every scene is hidden. Pass scene_ids to export hidden scenes.");
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
} // namespace tolvo
