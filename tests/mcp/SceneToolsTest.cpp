#include "MCPTestSupport.h"

#include "model/DocumentFixture.h"

namespace tolvo {
namespace {

class SceneToolsTest : public test::ToolCallFixture {
protected:
    SceneToolsTest()
    {
        document->scenes.peek()[1]->resize(1080, 1920);
        document->selectScene(*document->scenes.peek()[1]);
        open(document);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& scene : document->scenes.peek())
            result.push_back(scene->name.peek());
        return result;
    }
    MockupScene& scene(int index) const { return *document->scenes.peek()[index]; }
    std::string id(int index) const { return scene(index).id.toString(); }

    std::shared_ptr<MockupDocument> document { test::makeDocument(3, 1).release() };
};

TEST_F(SceneToolsTest, CatalogueListsTheSceneToolsAfterTheDocumentTools)
{
    const auto tools = MCPTools::all();
    ASSERT_GE(tools.size(), 6u);
    EXPECT_EQ(tools[2].name, "add_scene");
    EXPECT_EQ(tools[3].name, "duplicate_scene");
    EXPECT_EQ(tools[4].name, "update_scene");
    EXPECT_EQ(tools[5].name, "delete_scene");
    EXPECT_EQ(tools[5].inputSchema.member("required")->encodedData(), R"(["scene_id"])");
    EXPECT_EQ(tools[4].inputSchema.member("properties")->member("background_gradient")->encodedData(),
        R"j({"description":"Gradient background; replaces any flat color.","properties":{"angle":{"description":"Direction in degrees: 0 points up, 90 right, 180 down (the default)","maximum":360,"minimum":0,"type":"number"},)j"
        R"j("colors":{"description":"Evenly spaced colors, from start to end.","items":{"description":"Stop color, as #RRGGBB in sRGB.","pattern":"^#?[0-9A-Fa-f]{6}$","type":"string"},"maxItems":3,"minItems":2,"type":"array"}},"required":["colors"],"type":"object"})j");
}

TEST_F(SceneToolsTest, AddSceneGoesAfterTheSelectedSceneWithItsSizeAndIsSelected)
{
    const JSONValue added = call("add_scene");
    ASSERT_FALSE(lastWasError) << added.encodedData();
    EXPECT_EQ(names(), (std::vector<std::string> { "S0", "S1", "Scene 4", "S2" }));
    EXPECT_EQ(*added.member("width"), JSONValue(1080));
    EXPECT_EQ(*added.member("height"), JSONValue(1920));
    EXPECT_EQ(*added.member("selected"), JSONValue(true));
    EXPECT_EQ(document->selectedSceneID.peek(), scene(2).id);

    call("add_scene", JSONValue::object({ { "after_scene_id", id(0) }, { "name", "  Intro " } }));
    EXPECT_EQ(names(), (std::vector<std::string> { "S0", "Intro", "S1", "Scene 4", "S2" }));

    EXPECT_EQ(failure("add_scene", JSONValue::object({ { "name", "   " } })), "name can't be empty.");
    EXPECT_EQ(failure("add_scene", JSONValue::object({ { "after_scene_id", "nope" } })), "No scene has id nope. Call get_document to see the scenes.");
    EXPECT_EQ(document->scenes.peek().size(), 5u);
}

TEST_F(SceneToolsTest, DuplicateSceneCopiesLayersUnderNewIdsRightAfterTheSource)
{
    const JSONValue copy = call("duplicate_scene", JSONValue::object({ { "scene_id", id(1) } }));
    EXPECT_EQ(names(), (std::vector<std::string> { "S0", "S1", "S1 Copy", "S2" }));
    EXPECT_EQ(*copy.member("selected"), JSONValue(true));
    const auto& layers = *copy.member("layers")->ifArray();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_NE(*layers[0].member("id"), JSONValue(scene(1).baseLayers.peek()[0].id().toString()));

    call("duplicate_scene", JSONValue::object({ { "name", "Next" } }));
    EXPECT_EQ(names(), (std::vector<std::string> { "S0", "S1", "S1 Copy", "Next", "S2" }));
}

TEST_F(SceneToolsTest, UpdateSceneChangesOnlyWhatIsGiven)
{
    scene(0).resize(1320, 2868);
    TextLayer& text = *scene(0).baseLayers.peek()[0].textLayer();
    text.center.set({ 660, 100 });
    const JSONValue updated = call("update_scene", JSONValue::object({
        { "scene_id", id(0) }, { "width", 2000 }, { "name", " Hero " }, { "visible", "no" }, { "locked", true },
        { "background_color", "ff8000" }, { "background_gradient", nullptr } }));
    ASSERT_FALSE(lastWasError) << updated.encodedData();
    EXPECT_EQ(scene(0).size.peek(), (SceneSize { 2000, 2868 }));
    EXPECT_EQ(scene(0).name.peek(), "Hero");
    EXPECT_TRUE(scene(0).isVisible.peek());
    EXPECT_TRUE(scene(0).isLocked.peek());
    EXPECT_EQ(text.center.peek(), glm::vec2(1000, 100));
    EXPECT_EQ(updated.member("background")->encodedData(), R"({"color":"#FF8000","type":"color"})");
    EXPECT_EQ(document->selectedSceneID.peek(), scene(0).id);

    call("update_scene", JSONValue::object({ { "scene_id", id(0) }, { "width", 2000.4 } }));
    EXPECT_EQ(scene(0).size.peek(), (SceneSize { 2000, 2868 }));

    call("update_scene", JSONValue::object({ { "background_gradient", JSONValue::object({ { "colors", JSONValue::array({ "#000000", "#FFFFFF" }) } }) } }));
    EXPECT_FALSE(lastWasError);
    const BackgroundGradient* gradient = scene(0).background.peek().gradientValue();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->angle, 180);
    EXPECT_EQ(gradient->stops.size(), 2u);
}

TEST_F(SceneToolsTest, UpdateSceneRefusesBadArgumentsAndChangesNothing)
{
    const auto gradient = [](JSONValue colors) { return JSONValue::object({ { "colors", std::move(colors) } }); };
    const struct {
        JSONValue arguments;
        std::string message;
    } cases[] = {
        { JSONValue::object({ { "width", 50 } }), "width must be between 64.0 and 8192.0; got 50.0." },
        { JSONValue::object({ { "height", "2000" } }), "height must be a number." },
        { JSONValue::object({ { "background_color", "#12345" } }), "background_color must be a color like #FF5A36." },
        { JSONValue::object({ { "background_color", "#123456" }, { "background_gradient", gradient(JSONValue::array({ "#000000", "#FFFFFF" })) } }),
            "Give background_color or background_gradient, not both." },
        { JSONValue::object({ { "background_gradient", gradient(JSONValue::array({ "#000000" })) } }), "background_gradient.colors must list 2 to 3 colors." },
        { JSONValue::object({ { "background_gradient", gradient(JSONValue::array({ "#000000", "#111111", "#222222", "#333333" })) } }),
            "background_gradient.colors must list 2 to 3 colors." },
        { JSONValue::object({ { "background_gradient", "#000000" } }), "background_gradient.colors must list 2 to 3 colors." },
        { JSONValue::object({ { "background_gradient", gradient(JSONValue::array({ "#000000", 5 })) } }), "Gradient colors must be strings like #FF5A36." },
        { JSONValue::object({ { "background_gradient", gradient(JSONValue::array({ "#000000", "red" })) } }), "background_gradient.colors must be a color like #FF5A36." },
        { JSONValue::object({ { "background_gradient", JSONValue::object({ { "colors", JSONValue::array({ "#000000", "#FFFFFF" }) }, { "angle", 400 } }) } }),
            "angle must be between 0.0 and 360.0; got 400.0." },
    };
    const SceneBackground before = scene(1).background.peek();
    for (const auto& c : cases) {
        JSONValue arguments = c.arguments;
        arguments.set("name", "Changed");
        EXPECT_EQ(failure("update_scene", arguments), c.message) << c.arguments.encodedData();
    }
    EXPECT_EQ(scene(1).name.peek(), "S1");
    EXPECT_EQ(scene(1).size.peek(), (SceneSize { 1080, 1920 }));
    EXPECT_TRUE(scene(1).background.peek() == before);
}

TEST_F(SceneToolsTest, DeleteSceneNeedsItsIdAndKeepsTheLastScene)
{
    EXPECT_EQ(failure("delete_scene", JSONValue::object()), "scene_id must be a scene id from get_document.");
    EXPECT_EQ(document->scenes.peek().size(), 3u);

    const std::string deleted = id(1);
    EXPECT_EQ(call("delete_scene", JSONValue::object({ { "scene_id", deleted } })),
        JSONValue::object({ { "deleted", deleted }, { "scene_count", 2 } }));
    EXPECT_EQ(names(), (std::vector<std::string> { "S0", "S2" }));
    call("delete_scene", JSONValue::object({ { "scene_id", id(0) } }));
    EXPECT_EQ(failure("delete_scene", JSONValue::object({ { "scene_id", id(0) } })),
        "A project needs at least one scene, so the last one can't be deleted.");
    EXPECT_EQ(names(), (std::vector<std::string> { "S2" }));
}

} // namespace
} // namespace tolvo
