#include "MCPTestSupport.h"

#include "mcp/MCPServer.h"
#include "mcp/MCPTools.h"
#include "model/LinkedDocumentFixture.h"

#include <chrono>

namespace tolvo {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class DocumentToolsTest : public test::ToolCallFixture {
protected:
    test::LinkedDocument linked;
};

TEST_F(DocumentToolsTest, CatalogueStartsWithTheDocumentToolsAndEachHasAProjectArgument)
{
    const auto tools = MCPTools::all();
    ASSERT_GE(tools.size(), 2u);
    EXPECT_EQ(tools[0].name, "list_documents");
    EXPECT_EQ(tools[1].name, "get_document");
    EXPECT_EQ(tools[0].inputSchema.encodedData(), R"({"properties":{},"type":"object"})");
    for (std::size_t i = 1; i < tools.size(); ++i)
        EXPECT_NE(tools[i].inputSchema.member("properties")->member("document_id"), nullptr) << tools[i].name;
}

TEST_F(DocumentToolsTest, ListDocumentsNamesEveryOpenProject)
{
    EXPECT_EQ(call("list_documents"), JSONValue::object({ { "documents", JSONValue::array() } }));

    const UUID launch = open(linked.document, "/home/me/Launch.tolvo");
    clock->advance(1s);
    const UUID untitled = open(std::make_shared<MockupDocument>());
    EXPECT_EQ(call("list_documents"), JSONValue::object({ { "documents", JSONValue::array({
        JSONValue::object({ { "id", launch.toString() }, { "name", "Launch" }, { "path", "/home/me/Launch.tolvo" }, { "scene_count", 2 }, { "frontmost", false } }),
        JSONValue::object({ { "id", untitled.toString() }, { "name", "Untitled" }, { "path", nullptr }, { "scene_count", 1 }, { "frontmost", true } }),
    }) } }));
}

TEST_F(DocumentToolsTest, GetDocumentFailsWithoutAProject)
{
    EXPECT_EQ(call("get_document"), JSONValue("No project is open in Tolvo. Ask the user to open or create one."));
    EXPECT_TRUE(lastWasError);
}

TEST_F(DocumentToolsTest, GetDocumentDescribesModesScenesLayersAndCollections)
{
    MockupDocument& document = *linked.document;
    const UUID id = open(linked.document, "/p/Shots.tolvo");
    TextLayer& headline = linked.text(0, 0);
    TextContent content = headline.content.get();
    content.text = "\n  Fast *notes*  \nsecond";
    content.lineHeight = 1.2f;
    content.fontFamily.reset();
    content.maxLines.reset();
    content.color = colorFromHex(0xFF5A36);
    headline.content.set(content);
    headline.center.set({ 10.5f, 20 });
    document.select(linked.scene(1).id, std::nullopt);
    linked.scene(1).background.set(SceneBackground::gradient(BackgroundGradient::evenlySpaced(
        { colorFromHex(0x000000), colorFromHex(0x808080), colorFromHex(0xFFFFFF) }, 90)));

    const JSONValue description = call("get_document", JSONValue::object({ { "document_id", id.toString() } }));
    ASSERT_FALSE(lastWasError) << description.prettyString();
    EXPECT_EQ(*description.member("id"), JSONValue(id.toString()));
    EXPECT_EQ(*description.member("name"), JSONValue("Shots"));
    EXPECT_EQ(*description.member("modes"), JSONValue::array({ "EN", "DE" }));
    EXPECT_EQ(*description.member("default_mode"), JSONValue("EN"));
    EXPECT_EQ(*description.member("active_mode"), JSONValue("EN"));
    EXPECT_EQ(*description.member("collections"), JSONValue::array({ JSONValue::object({
        { "id", linked.collection->id.toString() },
        { "name", "Table" },
        { "fields", JSONValue::array({ "title (text)", "shared (text)", "image (image)" }) },
        { "row_count", 2 },
    }) }));

    const JSONValue::Array& scenes = *description.member("scenes")->ifArray();
    ASSERT_EQ(scenes.size(), 2u);
    const JSONValue& first = scenes[0];
    EXPECT_EQ(*first.member("name"), JSONValue("S0"));
    EXPECT_EQ(*first.member("width"), JSONValue(100));
    EXPECT_EQ(*first.member("selected"), JSONValue(false));
    EXPECT_EQ(*scenes[1].member("selected"), JSONValue(true));
    EXPECT_EQ(*first.member("background")->member("type"), JSONValue("color"));
    EXPECT_EQ(first.member("background")->ifObject()->size(), 2u);
    EXPECT_EQ(*scenes[1].member("background"),
        JSONValue::object({ { "type", "gradient" }, { "colors", JSONValue::array({ "#000000", "#808080", "#FFFFFF" }) }, { "angle", 90 } }));
    EXPECT_EQ(first.member("data_row"), nullptr);

    const JSONValue& layer = (*first.member("layers")->ifArray())[0];
    EXPECT_EQ(layer, JSONValue::object({
        { "id", headline.id.toString() },
        { "name", "Fast *notes*" },
        { "visible", true },
        { "locked", false },
        { "kind", "text" },
        { "text", content.text },
        { "font_size", content.fontSize },
        { "font_family", "System" },
        { "weight", "bold" },
        { "color", "#FF5A36" },
        { "highlight_color", "#FF5A36" },
        { "highlight_bold", false },
        { "alignment", "center" },
        { "vertical_alignment", "middle" },
        { "width", content.width },
        { "height", content.height },
        { "center_x", 10.5 },
        { "center_y", 20 },
        { "line_height", 1.2000000476837158 },
        { "letter_spacing", 0 },
        { "balance_lines", true },
        { "max_lines", 0 },
        { "overflows", content.isOverflowing() },
    }));
    const auto reply = runTask(server.handleLine(R"({"id":1,"method":"tools/call","params":{"name":"get_document"}})"));
    EXPECT_NE(reply->find(R"(\"line_height\": 1.2000000476837158)"), std::string::npos) << "single-precision values are written exactly";
}

TEST_F(DocumentToolsTest, DescribesCustomizedLayersLinksAndRows)
{
    MockupDocument& document = *linked.document;
    open(linked.document);
    MockupScene& scene = linked.scene(0);
    const UUID customized = linked.text(0, 0).id;
    auto third = document.addMode("FR", std::nullopt, UUID());
    scene.forkLayer(customized, third.id);
    scene.forkLayer(customized, linked.de);
    linked.text(0, 1).link.set(linked.link(linked.title));
    scene.rowLink.set(SceneRowLink { linked.collection->id, linked.first.id });
    linked.text(1, 0).link.set(DataLink { UUID(), UUID(), linked.second.id });

    JSONValue description = call("get_document");
    const JSONValue::Array* layers = (*description.member("scenes")->ifArray())[0].member("layers")->ifArray();
    EXPECT_EQ(*(*layers)[0].member("customized_in"), JSONValue::array({ "DE", "FR" })) << "in the project's mode order";
    EXPECT_EQ((*layers)[1].member("customized_in"), nullptr);
    const JSONValue& link = *(*layers)[1].member("data_link");
    EXPECT_EQ(*link.member("collection"), JSONValue("Table"));
    EXPECT_EQ(*link.member("field"), JSONValue("title"));
    EXPECT_EQ(*link.member("row"), JSONValue("follows the scene's row"));
    const JSONValue& row = *(*description.member("scenes")->ifArray())[0].member("data_row");
    EXPECT_EQ(*row.member("collection"), JSONValue("Table"));
    EXPECT_EQ(*row.member("row_id"), JSONValue(linked.first.id.toString()));
    EXPECT_TRUE(row.member("row")->isString());

    const JSONValue& broken = *(*(*description.member("scenes")->ifArray())[1].member("layers")->ifArray())[0].member("data_link");
    EXPECT_TRUE(broken.member("collection")->isNull());
    EXPECT_TRUE(broken.member("field")->isNull());
    EXPECT_EQ(*broken.member("row"), JSONValue(linked.second.id.toString()));
    ASSERT_NE(broken.member("problem"), nullptr);

    // In another mode the scene shows its customized copies, and the description follows.
    document.modes->activeModeID.set(linked.de);
    document.applyActiveMode();
    TextLayer& copy = *scene.findLayer(customized)->textLayer();
    TextContent content = copy.content.get();
    content.text = "Schnell";
    copy.content.set(content);
    description = call("get_document");
    EXPECT_EQ(*description.member("active_mode"), JSONValue("DE"));
    layers = (*description.member("scenes")->ifArray())[0].member("layers")->ifArray();
    EXPECT_EQ(*(*layers)[0].member("text"), JSONValue("Schnell"));
}

TEST_F(DocumentToolsTest, LinksToADeletedRowNameItsIdNotAnotherRow)
{
    open(linked.document);
    linked.setText("Kept", linked.first, linked.title);
    linked.text(0, 0).link.set(linked.link(linked.title, linked.second.id));
    linked.scene(0).rowLink.set(SceneRowLink { linked.collection->id, linked.second.id });
    linked.collection->removeRows({ linked.second.id });

    const JSONValue description = call("get_document");
    const JSONValue& scene = (*description.member("scenes")->ifArray())[0];
    const JSONValue& link = *(*scene.member("layers")->ifArray())[0].member("data_link");
    EXPECT_EQ(*link.member("collection"), JSONValue("Table"));
    EXPECT_EQ(*link.member("row"), JSONValue(linked.second.id.toString()));
    EXPECT_NE(link.member("problem"), nullptr);
    const JSONValue& row = *scene.member("data_row");
    EXPECT_EQ(*row.member("row_id"), JSONValue(linked.second.id.toString()));
    EXPECT_TRUE(row.member("row")->isNull()) << "no title of a row that is gone";
    EXPECT_NE(row.member("problem"), nullptr);
}

TEST_F(DocumentToolsTest, DescribesDeviceScreens)
{
    auto document = std::make_shared<MockupDocument>();
    open(document);
    DeviceLayer& device = *document->scenes.get()[0]->baseLayers.get()[0].deviceLayer();
    const auto screenOf = [&] {
        const JSONValue description = call("get_document");
        const JSONValue& layer = (*(*description.member("scenes")->ifArray())[0].member("layers")->ifArray())[0];
        EXPECT_EQ(*layer.member("kind"), JSONValue("device"));
        EXPECT_EQ(*layer.member("model"), JSONValue(device.spec.get().displayName));
        EXPECT_EQ(*layer.member("name"), JSONValue(device.displayName()));
        return *layer.member("screen");
    };
    EXPECT_EQ(screenOf(), JSONValue("wallpaper"));
    device.screenSource.set(ScreenSource::screenshot);
    EXPECT_EQ(screenOf(), JSONValue("screenshot: "));
    device.screenSource.set(ScreenSource::linked);
    EXPECT_EQ(screenOf(), JSONValue("linked to data"));
}

} // namespace
} // namespace tolvo
