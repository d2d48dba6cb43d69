#include "DataToolsFixture.h"

namespace tolvo {
namespace {

class LinkToolsTest : public test::DataToolsFixture {
protected:
    JSONValue linkLayer(const LayerModel& layer, JSONValue::Object arguments)
    {
        arguments.insert_or_assign("layer_id", layer.id.toString());
        return call("link_layer", JSONValue(std::move(arguments)));
    }
};

TEST_F(LinkToolsTest, FollowingTheSceneRowPointsASceneWithoutARowAtTheRowOfItsPosition)
{
    linked.setText("Second", linked.second, linked.title);
    TextLayer& headline = linked.text(1, 0);
    const JSONValue result = linkLayer(headline, { { "collection_id", "Table" }, { "field", "title" } });
    ASSERT_FALSE(lastWasError) << result.prettyString();
    EXPECT_EQ(*result.member("note"), JSONValue("The scene now shows the row \"Second\"."));
    EXPECT_EQ(*result.member("id"), JSONValue(headline.id.toString()));
    EXPECT_EQ(linked.scene(1).rowLink.get(), (SceneRowLink { table().id, linked.second.id }));
    EXPECT_EQ(headline.link.get(), linked.link(linked.title));
    EXPECT_EQ(headline.content.get().text, "Second");
    EXPECT_EQ(document().selectedLayerID.get(), headline.id);

    // An empty cell keeps the layer's own text; the scene already shows a row, so no note.
    const std::string own = linked.text(1, 1).content.get().text;
    const JSONValue second = linkLayer(linked.text(1, 1), { { "collection_id", "Table" }, { "field", "shared" } });
    EXPECT_EQ(second.member("note"), nullptr);
    EXPECT_EQ(linked.text(1, 1).content.get().text, own);
}

TEST_F(LinkToolsTest, AFixedRowGoesOnEveryVariantAndLeavesTheScenesRowAlone)
{
    const auto other = document().addCollection("Other", DataCollection::defaultFields());
    const SceneRowLink otherRow { other->id, other->rows.get()[0].id };
    linked.scene(0).rowLink.set(otherRow);
    TextLayer& headline = linked.text(0, 0);
    const auto customized = linked.scene(0).forkLayer(headline.id, linked.de);
    ASSERT_TRUE(customized);

    const DocumentRecord before = record();
    EXPECT_EQ(failure("link_layer", JSONValue::object({ { "layer_id", headline.id.toString() }, { "collection_id", "Table" }, { "field", "title" } })),
        "The scene shows a row of Other, so following its row wouldn't reach Table. Give row_id, or point the scene at a row of "
        "Table with link_scene_row first.");
    EXPECT_TRUE(record() == before);

    linkLayer(headline, { { "collection_id", "Table" }, { "field", "title" }, { "row_id", linked.first.id.toString() } });
    ASSERT_FALSE(lastWasError);
    EXPECT_EQ(linked.scene(0).rowLink.get(), otherRow);
    for (const SceneLayer& variant : linked.scene(0).layerVariants(headline.id))
        EXPECT_EQ(variant.textLayer()->link.get(), linked.link(linked.title, linked.first.id));
    EXPECT_EQ(linked.scene(0).layerVariants(headline.id).size(), 2u);
}

TEST_F(LinkToolsTest, LinkLayerFailsWithoutAChange)
{
    auto device = MockupScene::makeDefaultDeviceLayer();
    linked.scene(0).insertLayer(SceneLayer(device));
    const auto empty = document().addCollection("Empty", DataCollection::defaultFields());
    empty->removeRows({ empty->rows.get()[0].id });
    const DocumentRecord before = record();
    const struct {
        const LayerModel* layer;
        JSONValue::Object arguments;
        std::string message;
    } cases[] = {
        { &linked.text(0, 0), { { "collection_id", "Table" }, { "field", "image" } }, "image holds images; link a text layer to a text or longText field." },
        { device.get(), { { "collection_id", "Table" }, { "field", "shared" } }, "shared holds text; link a device to an image field." },
        { &linked.text(0, 0), { { "collection_id", "Empty" }, { "field", "title" } }, "Empty has no rows yet; add some with write_rows." },
        { &linked.text(0, 0), { { "collection_id", "Table" } }, "Give a field name or id. Table has: title (text), shared (text), image (image)." },
        { &linked.text(0, 0), { { "field", "title" } }, "Give collection_id; get_document lists the collections." },
        { &linked.text(0, 0), { { "collection_id", "Table" }, { "field", "title" }, { "row_id", "first" } }, "Table has no row first. get_collection lists its rows." },
    };
    for (const auto& c : cases) {
        JSONValue::Object arguments = c.arguments;
        arguments.insert_or_assign("layer_id", c.layer->id.toString());
        EXPECT_EQ(failure("link_layer", JSONValue(arguments)), c.message);
        EXPECT_TRUE(record() == before) << c.message;
    }
}

TEST_F(LinkToolsTest, UnlinkingADeviceShowsItsOwnScreenshotOrTheWallpaper)
{
    auto withShot = MockupScene::makeDefaultDeviceLayer();
    withShot->screenImage.set(ImageAsset { UUID(), nullptr, "own.png", nullptr, "png" });
    auto bare = MockupScene::makeDefaultDeviceLayer();
    for (const auto& device : { withShot, bare }) {
        linked.scene(0).insertLayer(SceneLayer(device));
        linkLayer(*device, { { "collection_id", "Table" }, { "field", "image" } });
        ASSERT_FALSE(lastWasError);
        EXPECT_EQ(device->screenSource.get(), ScreenSource::linked);
    }
    document().select(linked.scene(1).id, std::nullopt);

    linkLayer(*withShot, { { "unlink", true } });
    linkLayer(*bare, { { "unlink", true } });
    EXPECT_EQ(withShot->screenSource.get(), ScreenSource::screenshot);
    EXPECT_EQ(bare->screenSource.get(), ScreenSource::wallpaper);
    EXPECT_FALSE(bare->screenLink.get().has_value());
    EXPECT_EQ(document().selectedSceneID.get(), linked.scene(1).id);
    EXPECT_FALSE(document().selectedLayerID.get().has_value());
}

TEST_F(LinkToolsTest, LinkSceneRowChoosesOrClearsTheRowTheSceneShows)
{
    linked.text(0, 0).link.set(linked.link(linked.title));
    linked.setText("Two", linked.second, linked.title);
    const std::string scene = linked.scene(0).id.toString();
    EXPECT_EQ(failure("link_scene_row", JSONValue::object({ { "scene_id", scene } })), "Give collection_id; get_document lists the collections.");
    EXPECT_EQ(failure("link_scene_row", JSONValue::object({ { "scene_id", scene }, { "collection_id", "Table" } })), "Give row_id, or set unlink to true.");

    const JSONValue shown = call("link_scene_row", JSONValue::object({ { "scene_id", scene }, { "collection_id", "Table" }, { "row_id", linked.second.id.toString() } }));
    ASSERT_FALSE(lastWasError) << shown.prettyString();
    EXPECT_EQ(*shown.member("scene_id"), JSONValue(scene));
    EXPECT_NE(*shown.member("data_row"), JSONValue());
    EXPECT_EQ(*shown.member("layers_following_the_row"), JSONValue(1));
    EXPECT_EQ(linked.text(0, 0).content.get().text, "Two");
    EXPECT_EQ(document().selectedSceneID.get(), linked.scene(0).id);

    EXPECT_EQ(call("link_scene_row", JSONValue::object({ { "scene_id", scene }, { "unlink", true } })),
        JSONValue::object({ { "scene_id", scene }, { "data_row", nullptr }, { "layers_following_the_row", 0 } }));
    EXPECT_FALSE(linked.scene(0).rowLink.get().has_value());
}

} // namespace
} // namespace tolvo
