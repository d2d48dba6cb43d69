#include "MCPTestSupport.h"

#include "model/LinkedDocumentFixture.h"
#include "support/ChangeCounter.h"

namespace tolvo {
namespace {

class TextLayerToolsTest : public test::ToolCallFixture {
protected:
    TextLayerToolsTest()
    {
        device = SceneLayer(MockupScene::makeDefaultDeviceLayer());
        linked.scene(0).insertLayer(*device);
        linked.document->selectScene(linked.scene(1));
        open(linked.document);
    }

    JSONValue update(const TextLayer& layer, JSONValue arguments)
    {
        arguments.set("layer_id", layer.id.toString());
        return call("update_text", std::move(arguments));
    }
    void activateGerman()
    {
        linked.document->modes->selectMode(linked.de);
        linked.document->applyActiveMode();
    }
    // The layer as the active mode shows it in the first scene.
    TextLayer& shown(const TextLayer& layer) const { return *linked.scene(0).findLayer(layer.id)->textLayer(); }
    bool customized(const TextLayer& layer) const { return linked.scene(0).hasFork(layer.id, linked.de); }

    test::LinkedDocument linked;
    std::optional<SceneLayer> device;
};

TEST_F(TextLayerToolsTest, AddTextLayerPutsAStyledHeadlineOnTopOfTheBaseStackAndSelectsIt)
{
    activateGerman();
    const JSONValue added = call("add_text_layer", JSONValue::object({ { "text", "Hello" }, { "color", "#FF8000" } }));
    ASSERT_FALSE(lastWasError) << added.encodedData();
    const auto& layers = linked.scene(1).baseLayers.peek();
    ASSERT_EQ(layers.size(), 3u);
    const TextLayer& layer = *layers.back().textLayer();
    EXPECT_EQ(*added.member("id"), JSONValue(layer.id.toString()));
    EXPECT_EQ(added.member("customized_in"), nullptr);
    EXPECT_EQ(layer.content.peek().text, "Hello");
    EXPECT_EQ(layer.content.peek().color, colorFromHex(0xFF8000));
    EXPECT_EQ(linked.document->selectedLayerID.peek(), layer.id);

    EXPECT_EQ(failure("add_text_layer", JSONValue::object({ { "font_size", 1000 } })), "font_size must be between 8.0 and 480.0; got 1000.0.");
    EXPECT_EQ(linked.scene(1).baseLayers.peek().size(), 3u);
}

TEST_F(TextLayerToolsTest, UpdateTextReadsEveryStyleArgumentWithItsBounds)
{
    const TextLayer& layer = linked.text(0, 0);
    const struct {
        JSONValue arguments;
        std::optional<std::int64_t> maxLines;
    } accepted[] = {
        { JSONValue::object({ { "max_lines", 0 } }), std::nullopt },
        { JSONValue::object({ { "max_lines", 0.5 } }), std::nullopt },
        { JSONValue::object({ { "max_lines", 1.5 } }), 2 },
        { JSONValue::object({ { "max_lines", 12 } }), 12 },
    };
    for (const auto& c : accepted) {
        update(layer, c.arguments);
        EXPECT_EQ(layer.content.peek().maxLines, c.maxLines) << c.arguments.encodedData();
    }

    const JSONValue result = update(layer, JSONValue::object({ { "text", 5 }, { "weight", nullptr }, { "color", 7 },
        { "alignment", "leading" }, { "center_x", -100000 }, { "center_y", 100000 }, { "line_height", 0.6 }, { "highlight_bold", true } }));
    ASSERT_FALSE(lastWasError) << result.encodedData();
    EXPECT_EQ(layer.content.peek().text, "S0 layer 0");
    EXPECT_EQ(layer.content.peek().alignment, TextAlignmentOption::leading);
    EXPECT_TRUE(layer.content.peek().highlightBold);
    EXPECT_EQ(layer.center.peek(), glm::vec2(-100000, 100000));

    const TextContent before = layer.content.peek();
    const struct {
        JSONValue arguments;
        std::string message;
    } refused[] = {
        { JSONValue::object({ { "max_lines", 13 } }), "max_lines must be between 0.0 and 12.0; got 13.0." },
        { JSONValue::object({ { "center_x", 100001 } }), "center_x must be between -100000.0 and 100000.0; got 100001.0." },
        { JSONValue::object({ { "font_size", "12" } }), "font_size must be a number." },
        { JSONValue::object({ { "weight", "Bold" } }), "weight must be one of: regular, medium, semibold, bold, heavy, black." },
        { JSONValue::object({ { "alignment", "left" } }), "alignment must be one of: leading, center, trailing." },
        { JSONValue::object({ { "vertical_alignment", "center" } }), "vertical_alignment must be one of: top, middle, bottom." },
        { JSONValue::object({ { "highlight_color", "#FF5A3" } }), "highlight_color must be a color like #FF5A36." },
        { JSONValue::object({ { "layer_id", "abc" } }), "layer_id must be a layer id from get_document." },
    };
    for (const auto& c : refused) {
        JSONValue arguments = c.arguments;
        arguments.set("text", "Changed");
        if (!arguments.member("layer_id"))
            arguments.set("layer_id", layer.id.toString());
        EXPECT_EQ(failure("update_text", arguments), c.message);
    }
    EXPECT_EQ(layer.content.peek(), before);
    EXPECT_EQ(failure("update_text", JSONValue::object({ { "layer_id", device->id().toString() }, { "text", "x" } })),
        "Layer " + device->id().toString() + " is a device, not a text layer.");
}

TEST_F(TextLayerToolsTest, UpdateTextWithTheCurrentValuesStoresNothingButSelects)
{
    const TextLayer& layer = linked.text(0, 1);
    test::ChangeCounter changes([&] {
        layer.content.get();
        layer.center.get();
    });
    const TextContent& content = layer.content.peek();
    update(layer, JSONValue::object({ { "text", content.text }, { "font_size", content.fontSize }, { "center_x", layer.center.peek().x } }));
    EXPECT_FALSE(lastWasError);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(linked.document->selectedLayerID.peek(), layer.id);
}

TEST_F(TextLayerToolsTest, ALinkedLayersNewWordsGoIntoItsCellWithoutCustomizingIt)
{
    TextLayer& layer = linked.text(0, 0);
    layer.link.set(linked.link(linked.title, linked.first.id));
    activateGerman();

    const JSONValue result = update(layer, JSONValue::object({ { "text", "Hallo" }, { "font_size", nullptr } }));
    EXPECT_EQ(result.member("customized_in"), nullptr);
    EXPECT_FALSE(customized(layer));
    EXPECT_EQ(linked.collection->value(linked.first.id, linked.title.id, linked.de), DataValue::text("Hallo"));
    EXPECT_EQ(linked.collection->value(linked.first.id, linked.title.id, linked.en), DataValue::text(""));

    // Any other argument is a layout change: it lands on this mode's copy, the words in the cell.
    update(layer, JSONValue::object({ { "text", "Guten Tag" }, { "font_size", 40 } }));
    ASSERT_TRUE(customized(layer));
    EXPECT_EQ(shown(layer).content.peek().fontSize, 40);
    EXPECT_EQ(shown(layer).content.peek().text, "Guten Tag");
    EXPECT_NE(layer.content.peek().fontSize, 40);
    EXPECT_EQ(linked.collection->value(linked.first.id, linked.title.id, linked.de), DataValue::text("Guten Tag"));
}

TEST_F(TextLayerToolsTest, ALinkThatWritesNoCellNeverChangesTheBaseTextOfEveryMode)
{
    TextLayer& layer = linked.text(0, 0);
    layer.link.set(linked.link(linked.title, linked.first.id));
    linked.document->collections.set({});
    activateGerman();

    update(layer, JSONValue::object({ { "text", "Nur Deutsch" } }));
    EXPECT_TRUE(customized(layer));
    EXPECT_EQ(shown(layer).content.peek().text, "Nur Deutsch");
    EXPECT_EQ(layer.content.peek().text, "S0 layer 0");
}

TEST_F(TextLayerToolsTest, OutsideTheBaseModeAnEditCustomizesOnlyOnceEveryArgumentPassed)
{
    const TextLayer& layer = linked.text(0, 1);
    activateGerman();

    EXPECT_EQ(failure("update_text", JSONValue::object({ { "layer_id", layer.id.toString() }, { "font_size", 2 } })),
        "font_size must be between 8.0 and 480.0; got 2.0.");
    EXPECT_FALSE(customized(layer));

    // A call that changes nothing customizes nothing, linked or not.
    TextLayer& linkedLayer = linked.text(0, 0);
    linkedLayer.link.set(linked.link(linked.title, linked.first.id));
    for (const TextLayer* each : { &layer, static_cast<const TextLayer*>(&linkedLayer) }) {
        const JSONValue unchanged = update(*each, JSONValue::object());
        EXPECT_FALSE(lastWasError);
        EXPECT_EQ(unchanged.member("customized_in"), nullptr);
        update(*each, JSONValue::object({ { "text", 5 }, { "font_size", each->content.peek().fontSize } }));
        EXPECT_FALSE(linked.scene(0).hasFork(each->id, linked.de)) << each->content.peek().text;
        EXPECT_EQ(linked.document->selectedLayerID.peek(), each->id);
    }

    const JSONValue result = update(layer, JSONValue::object({ { "font_size", 40 } }));
    EXPECT_TRUE(customized(layer));
    EXPECT_EQ(result.member("customized_in")->encodedData(), R"(["DE"])");
    EXPECT_EQ(shown(layer).content.peek().fontSize, 40);
    EXPECT_NE(layer.content.peek().fontSize, 40);
}

} // namespace
} // namespace tolvo
