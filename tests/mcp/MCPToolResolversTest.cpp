#include "MCPTestSupport.h"

#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "model/LinkedDocumentFixture.h"

#include <algorithm>
#include <functional>

namespace tolvo {
namespace {

using namespace MCPTools;

using test::failure;

std::string lowercased(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class MCPToolResolversTest : public test::RegistryFixture {
protected:
    test::LinkedDocument linked;
    MockupDocument& document = *linked.document;
};

TEST_F(MCPToolResolversTest, DocumentByIdOrFrontmost)
{
    auto other = std::make_shared<MockupDocument>();
    const UUID id = open(linked.document);
    open(other);
    EXPECT_EQ(resolveDocument(JSONValue::object()), linked.document);
    EXPECT_EQ(resolveDocument(JSONValue::object({ { "document_id", 5 } })), linked.document) << "a non-string id counts as missing";
    EXPECT_EQ(resolveDocumentEntry(JSONValue::object({ { "document_id", lowercased(id.toString()) } })).id, id);
    EXPECT_EQ(failure([] { (void)resolveDocument(JSONValue::object({ { "document_id", "x" } })); }),
        "No open project has id x. Call list_documents to see the open projects.");
}

TEST_F(MCPToolResolversTest, SceneByIdSelectionOrFirst)
{
    const auto& scenes = document.scenes.get();
    EXPECT_EQ(resolveScene(JSONValue::object({ { "scene_id", lowercased(scenes[1]->id.toString()) } }), document), scenes[1]);
    document.selectScene(*scenes[1]);
    EXPECT_EQ(resolveScene(JSONValue::object(), document), scenes[1]);
    EXPECT_EQ(resolveScene(JSONValue::object({ { "scene_id", nullptr } }), document), scenes[1]);
    const std::string unknown = lowercased(UUID().toString());
    EXPECT_EQ(failure([&] { (void)resolveScene(JSONValue::object({ { "scene_id", unknown } }), document); }),
        "No scene has id " + unknown + ". Call get_document to see the scenes.")
        << "an unknown id fails even with a scene selected, and is quoted as given";
    EXPECT_EQ(failure([&] { (void)resolveScene(JSONValue::object({ { "after_scene_id", "x" } }), document, "after_scene_id"); }),
        "No scene has id x. Call get_document to see the scenes.");

    document.select(UUID(), std::nullopt);
    EXPECT_EQ(resolveScene(JSONValue::object(), document), scenes[0]);
    MockupDocument empty(MockupDocument::SceneList {});
    EXPECT_EQ(failure([&] { (void)resolveScene(JSONValue::object(), empty); }), "The project has no scenes.");
}

TEST_F(MCPToolResolversTest, LayerByIdAsTheActiveModeShowsIt)
{
    const UUID layerID = linked.text(1, 0).id;
    const ResolvedLayer resolved = resolveLayer(JSONValue::object({ { "layer_id", lowercased(layerID.toString()) } }), document);
    EXPECT_EQ(resolved.scene.get(), &linked.scene(1));
    EXPECT_EQ(resolved.layer.textLayer(), &linked.text(1, 0));

    for (const JSONValue& arguments : { JSONValue::object(), JSONValue::object({ { "layer_id", "abc" } }), JSONValue::object({ { "layer_id", 3 } }) })
        EXPECT_EQ(failure([&] { (void)resolveLayer(arguments, document); }), "layer_id must be a layer id from get_document.");
    const UUID unknown;
    EXPECT_EQ(failure([&] { (void)resolveLayer(JSONValue::object({ { "layer_id", lowercased(unknown.toString()) } }), document); }),
        "No layer has id " + unknown.toString() + ". Call get_document to see the layers.");
}

TEST_F(MCPToolResolversTest, EditableLayerCustomizesOnceOutsideTheBaseMode)
{
    const UUID layerID = linked.text(0, 1).id;
    const JSONValue arguments = JSONValue::object({ { "layer_id", layerID.toString() } });
    EXPECT_EQ(editableLayer(arguments, document).layer.textLayer(), &linked.text(0, 1)) << "the base mode edits the layer itself";
    EXPECT_FALSE(linked.scene(0).hasFork(layerID, linked.de));

    document.modes->activeModeID.set(linked.de);
    document.applyActiveMode();
    const ResolvedLayer first = editableLayer(arguments, document);
    EXPECT_TRUE(linked.scene(0).hasFork(layerID, linked.de));
    EXPECT_NE(first.layer.textLayer(), &linked.text(0, 1));
    EXPECT_EQ(first.layer.id(), layerID);
    const ResolvedLayer again = editableLayer(arguments, document);
    EXPECT_EQ(again.layer, first.layer) << "a second edit finds the same copy";
    EXPECT_EQ(resolveLayer(arguments, document).layer, first.layer);
}

} // namespace
} // namespace tolvo
