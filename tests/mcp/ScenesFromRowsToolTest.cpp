#include "DataToolsFixture.h"

namespace tolvo {
namespace {

// A template S0 whose headline follows the scene's row of "Table", now three rows "*Fast* one",
// "Two" and an empty third.
class ScenesFromRowsToolTest : public test::DataToolsFixture {
protected:
    ScenesFromRowsToolTest()
    {
        table().insertRow(third);
        linked.setText("*Fast* one", linked.first, linked.title);
        linked.setText("Two", linked.second, linked.title);
        linked.text(0, 0).link.set(linked.link(linked.title));
    }

    JSONValue make(JSONValue::Object arguments = {})
    {
        arguments.insert_or_assign("scene_id", linked.scene(0).id.toString());
        return call("scenes_from_rows", JSONValue(std::move(arguments)));
    }
    std::vector<std::string> sceneNames() const
    {
        std::vector<std::string> names;
        for (const auto& scene : document().scenes.get())
            names.push_back(scene->name.get());
        return names;
    }

    DataRow third { UUID(), {} };
};

TEST_F(ScenesFromRowsToolTest, MakesAScenePerRowWithoutOneThenSkipsThemAll)
{
    linked.scene(0).rowLink.set(SceneRowLink { table().id, linked.first.id });
    const JSONValue result = make();
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(*result.member("template_id"), JSONValue(linked.scene(0).id.toString()));
    EXPECT_EQ(*result.member("skipped_rows_with_a_scene"), JSONValue(1));
    const JSONValue::Array& created = *result.member("created")->ifArray();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(*created[0].member("name"), JSONValue("Two"));
    EXPECT_EQ(*created[0].member("row_id"), JSONValue(linked.second.id.toString()));
    EXPECT_EQ(*created[1].member("name"), JSONValue("Row 3"));
    // Each copy goes right after the template.
    EXPECT_EQ(sceneNames(), (std::vector<std::string> { "S0", "Row 3", "Two", "S1" }));
    const auto copy = document().scene(UUID::fromString(*created[0].member("id")->ifString()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->rowLink.get(), (SceneRowLink { table().id, linked.second.id }));
    EXPECT_EQ(copy->layers()[0].textLayer()->content.get().text, "Two");

    const JSONValue again = make();
    EXPECT_EQ(*again.member("created"), JSONValue::array());
    EXPECT_EQ(*again.member("skipped_rows_with_a_scene"), JSONValue(3));
}

TEST_F(ScenesFromRowsToolTest, ATemplateWithoutARowTakesTheFirstFreeRowItself)
{
    EXPECT_EQ(failure("scenes_from_rows", JSONValue::object({ { "scene_id", linked.scene(0).id.toString() } })),
        "Give collection_id; the template scene doesn't show a row yet.");
    linked.scene(1).rowLink.set(SceneRowLink { table().id, linked.first.id });

    const JSONValue result = make({ { "collection_id", "Table" } });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(linked.scene(0).rowLink.get(), (SceneRowLink { table().id, linked.second.id }));
    ASSERT_EQ(result.member("created")->ifArray()->size(), 1u);
    EXPECT_EQ(*(*result.member("created")->ifArray())[0].member("row_id"), JSONValue(third.id.toString()));
    EXPECT_EQ(*result.member("skipped_rows_with_a_scene"), JSONValue(2));
}

TEST_F(ScenesFromRowsToolTest, ListedRowsAreMadeOnceAndNamedWithoutHighlightMarkers)
{
    linked.scene(0).rowLink.set(SceneRowLink { table().id, UUID() });
    const std::string first = linked.first.id.toString();
    const std::string second = linked.second.id.toString();
    const JSONValue result = make({ { "row_ids", JSONValue::array({ second, first, second }) } });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(linked.scene(0).rowLink.get(), (SceneRowLink { table().id, linked.second.id }));
    ASSERT_EQ(result.member("created")->ifArray()->size(), 1u);
    EXPECT_EQ(*(*result.member("created")->ifArray())[0].member("name"), JSONValue("Fast one"));
    EXPECT_EQ(*result.member("skipped_rows_with_a_scene"), JSONValue(2));
}

TEST_F(ScenesFromRowsToolTest, FailsBeforeAnyChange)
{
    const DocumentRecord before = record();
    EXPECT_EQ(failure("scenes_from_rows", JSONValue::object({ { "scene_id", linked.scene(0).id.toString() }, { "collection_id", "Table" }, { "row_ids", JSONValue::array() } })),
        "Table has no rows.");
    EXPECT_EQ(failure("scenes_from_rows", JSONValue::object({ { "scene_id", linked.scene(0).id.toString() }, { "collection_id", "Table" }, { "row_ids", JSONValue::array({ 1 }) } })),
        "Table has no row that isn't a string. get_collection lists its rows.");
    EXPECT_EQ(failure("scenes_from_rows", JSONValue::object({ { "scene_id", linked.scene(1).id.toString() }, { "collection_id", "Table" } })),
        "No layer in S1 follows the scene's row of Table, so every copy would look the same. Link layers first with link_layer, leaving row_id out.");
    linked.text(0, 0).link.set(linked.link(linked.title, linked.first.id));
    auto device = MockupScene::makeDefaultDeviceLayer();
    device->screenLink.set(linked.link(linked.image));
    device->screenSource.set(ScreenSource::screenshot);
    linked.scene(0).insertLayer(SceneLayer(device));
    const DocumentRecord fixedOnly = record();
    EXPECT_EQ(failure("scenes_from_rows", JSONValue::object({ { "scene_id", linked.scene(0).id.toString() }, { "collection_id", "Table" } })),
        "No layer in S0 follows the scene's row of Table, so every copy would look the same. Link layers first with link_layer, leaving row_id out.");
    EXPECT_TRUE(record() == fixedOnly);
    EXPECT_EQ(document().scenes.get().size(), 2u);
}

TEST_F(ScenesFromRowsToolTest, ReportsLinkedTextThatOverflowsItsBoxInAnyRow)
{
    linked.setText("A headline far too long for the box it was given, running on and on over many more lines", linked.second,
        linked.title, linked.de);

    const JSONValue result = make({ { "collection_id", "Table" } });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    const JSONValue::Array& overflowing = *result.member("text_that_does_not_fit")->ifArray();
    ASSERT_EQ(overflowing.size(), 1u) << result.prettyString();
    EXPECT_EQ(*overflowing[0].member("layer"), JSONValue(linked.text(0, 0).displayName()));
    EXPECT_EQ(*overflowing[0].member("rows"), JSONValue::array({ "Two · DE" }));
}

} // namespace
} // namespace tolvo
