#include "MCPTestSupport.h"

#include "model/LinkedDocumentFixture.h"
#include "support/ScopedHomeFolder.h"

#include <QImage>

#include <fstream>

namespace tolvo {
namespace {

class LayerToolsTest : public test::ToolCallFixture {
protected:
    LayerToolsTest()
    {
        device = SceneLayer(MockupScene::makeDefaultDeviceLayer());
        scene().insertLayer(*device);
        QImage image(8, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
        open(linked.document);
    }

    JSONValue layerCall(const std::string& tool, const SceneLayer& layer, JSONValue arguments = JSONValue::object())
    {
        arguments.set("layer_id", layer.id().toString());
        return call(tool, std::move(arguments));
    }
    MockupScene& scene() const { return linked.scene(0); }
    // The device as the active mode shows it.
    DeviceLayer& shownDevice() const { return *scene().findLayer(device->id())->deviceLayer(); }
    void activateGerman()
    {
        linked.document->modes->selectMode(linked.de);
        linked.document->applyActiveMode();
    }

    test::LinkedDocument linked;
    std::optional<SceneLayer> device;
    test::TemporaryDirectory dir;
    std::filesystem::path png = dir.path() / "Shot.PNG";
};

TEST_F(LayerToolsTest, SetScreenshotShowsTheFileAndRemoveGoesBackToTheWallpaper)
{
    const JSONValue result = layerCall("set_screenshot", *device, JSONValue::object({ { "image_path", png.string() } }));
    ASSERT_FALSE(lastWasError) << result.encodedData();
    const auto image = device->deviceLayer()->screenImage.peek();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name, "Shot.PNG");
    EXPECT_EQ(image->fileExtension, "png");
    EXPECT_EQ(image->image->width, 8);
    EXPECT_EQ(device->deviceLayer()->screenSource.peek(), ScreenSource::screenshot);
    EXPECT_EQ(linked.document->selectedLayerID.peek(), device->id());

    layerCall("set_screenshot", *device, JSONValue::object({ { "remove", true }, { "image_path", "/no/such/file.png" } }));
    EXPECT_FALSE(lastWasError);
    EXPECT_EQ(device->deviceLayer()->screenSource.peek(), ScreenSource::wallpaper);
}

TEST_F(LayerToolsTest, SetScreenshotReadsAFileUnderTheHomeFolder)
{
    {
        const test::ScopedHomeFolder home(dir.path());
        layerCall("set_screenshot", *device, JSONValue::object({ { "image_path", "~/Shot.PNG" } }));
    }
    EXPECT_FALSE(lastWasError);
    EXPECT_TRUE(device->deviceLayer()->screenImage.peek());
}

TEST_F(LayerToolsTest, SetScreenshotFailuresLeaveTheLayerAsItWasInEveryMode)
{
    std::filesystem::create_directory(dir.path() / "Folder");
    std::ofstream(dir.path() / "notes.png") << "plain text";
    activateGerman();
    const struct {
        JSONValue arguments;
        std::string message;
    } cases[] = {
        { JSONValue::object({ { "remove", false } }), "Give image_path, or set remove to true." },
        { JSONValue::object({ { "image_path", 5 } }), "Give image_path, or set remove to true." },
        { JSONValue::object({ { "image_path", "shots/a.png" } }), "image_path must be an absolute path." },
        { JSONValue::object({ { "image_path", "~someone/a.png" } }), "image_path must be an absolute path." },
        { JSONValue::object({ { "image_path", (dir.path() / "none.png").string() } }), "There's no file at " + (dir.path() / "none.png").string() + "." },
        { JSONValue::object({ { "image_path", (dir.path() / "Folder").string() } }), "\u201cFolder\u201d isn\u2019t an image Tolvo can read." },
        { JSONValue::object({ { "image_path", (dir.path() / "notes.png").string() } }), "\u201cnotes.png\u201d isn\u2019t an image Tolvo can read." },
    };
    for (const auto& c : cases) {
        JSONValue arguments = c.arguments;
        arguments.set("layer_id", device->id().toString());
        EXPECT_EQ(failure("set_screenshot", arguments), c.message);
    }
    const TextLayer& text = linked.text(0, 0);
    EXPECT_EQ(failure("set_screenshot", JSONValue::object({ { "layer_id", text.id.toString() }, { "image_path", png.string() } })),
        "Layer " + text.id.toString() + " is text, not a device.");
    EXPECT_TRUE(scene().forks.peek().empty());
}

TEST_F(LayerToolsTest, OutsideTheBaseModeAScreenshotCustomizesTheDeviceAndResetLayerUndoesIt)
{
    activateGerman();
    const JSONValue result = layerCall("set_screenshot", *device, JSONValue::object({ { "image_path", png.string() } }));
    EXPECT_EQ(result.member("customized_in")->encodedData(), R"(["DE"])");
    EXPECT_TRUE(shownDevice().screenImage.peek());
    EXPECT_FALSE(device->deviceLayer()->screenImage.peek());

    EXPECT_EQ(failure("reset_layer", JSONValue::object({ { "layer_id", device->id().toString() }, { "mode", "fr" } })),
        "The document has no mode named fr.");
    EXPECT_EQ(failure("reset_layer", JSONValue::object({ { "layer_id", device->id().toString() }, { "mode", "  " } })), "mode can't be empty.");
    const std::string name = *result.member("name")->ifString();
    EXPECT_EQ(failure("reset_layer", JSONValue::object({ { "layer_id", device->id().toString() }, { "mode", "en" } })),
        name + " isn't customized for EN.");

    const JSONValue reset = layerCall("reset_layer", *device, JSONValue::object({ { "mode", "de" } }));
    ASSERT_FALSE(lastWasError) << reset.encodedData();
    EXPECT_EQ(reset.member("customized_in"), nullptr);
    EXPECT_FALSE(shownDevice().screenImage.peek());
    EXPECT_TRUE(scene().forks.peek().empty());
}

TEST_F(LayerToolsTest, DeleteLayerRemovesTheLayerFromEveryModeAndTheSelection)
{
    const TextLayer& text = linked.text(0, 0);
    const SceneLayer layer = *scene().findLayer(text.id);
    activateGerman();
    scene().forkLayer(text.id, linked.de);
    linked.document->selectLayer(*scene().findLayer(text.id), scene());

    EXPECT_EQ(call("delete_layer", JSONValue::object({ { "layer_id", text.id.toString() } })),
        JSONValue::object({ { "deleted", text.id.toString() }, { "scene_id", scene().id.toString() } }));
    EXPECT_FALSE(scene().findBaseLayer(text.id));
    EXPECT_TRUE(scene().forks.peek().empty());
    EXPECT_NE(linked.document->selectedLayerID.peek(), text.id);

    const std::string missing = UUID().toString();
    std::string lower = missing;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(failure("delete_layer", JSONValue::object({ { "layer_id", lower } })), "No layer has id " + missing + ". Call get_document to see the layers.");
}

} // namespace
} // namespace tolvo
