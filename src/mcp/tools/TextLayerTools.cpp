#include "mcp/tools/TextLayerTools.h"

#include "mcp/MCPProjectDescriptions.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

#include <algorithm>
#include <cmath>

namespace tolvo::MCPTools {

namespace {

JSONValue described(JSONValue schema, const std::string& description)
{
    (*schema.ifObject())["description"] = description;
    return schema;
}

JSONValue typed(const std::string& type)
{
    return JSONValue::object({ { "type", type } });
}

template <NamedEnum E>
JSONValue enumProperty()
{
    JSONValue::Array names;
    for (const auto& entry : enumNames<E>().entries)
        names.emplace_back(std::string(entry.name));
    return JSONValue::object({ { "enum", std::move(names) }, { "type", "string" } });
}

// "text" with no other member but the ids: the call only changes the words.
bool changesOnlyText(const JSONValue& arguments)
{
    const auto names = givenArgumentNames(arguments);
    return std::all_of(names.begin(), names.end(), [](const std::string& name) {
        return name == "document_id" || name == "layer_id" || name == "text";
    });
}

TextLayer& textLayerOf(const SceneLayer& layer)
{
    TextLayer* text = layer.textLayer();
    if (!text)
        throw MCPToolError("Layer " + layer.id().toString() + " is a device, not a text layer.");
    return *text;
}

} // namespace

JSONValue::Object textStyleProperties()
{
    return {
        { "text", described(typed("string"), "The text; newlines start new lines.") },
        { "font_size", numberProperty("Font size in canvas pixels", 8, 480) },
        { "weight", described(enumProperty<TextWeight>(), "Weight of the system font. Ignored when the layer uses a custom font family.") },
        { "color", colorProperty("Text color") },
        { "highlight_color", colorProperty("Color of *highlighted* words") },
        { "highlight_bold", described(typed("boolean"), "Draw highlighted words bolder too.") },
        { "alignment", enumProperty<TextAlignmentOption>() },
        { "vertical_alignment", enumProperty<TextVerticalAlignment>() },
        { "width", numberProperty("Box width in canvas pixels", 20, 8192) },
        { "height", numberProperty("Box height in canvas pixels", 20, 8192) },
        { "center_x", described(typed("number"), "Box centre, canvas pixels from the scene's left edge.") },
        { "center_y", described(typed("number"), "Box centre, canvas pixels from the scene's top edge.") },
        { "line_height", numberProperty("Multiple of the font's natural line height", 0.6f, 2.5f) },
        { "letter_spacing", numberProperty("Extra letter spacing in percent of the font size", -20, 50) },
        { "balance_lines", described(typed("boolean"), "Even out line lengths.") },
        { "max_lines", JSONValue::object({
              { "description", "Most lines the text may take; more is cut off and reported as overflowing. 0 removes the limit." },
              { "maximum", 12 },
              { "minimum", 0 },
              { "type", "integer" },
          }) },
    };
}

TextStyleArguments readTextStyle(const JSONValue& arguments)
{
    TextStyleArguments style;
    style.text = stringArgument(arguments, "text");
    style.fontSize = numberArgument(arguments, "font_size", 8, 480);
    style.weight = weightArgument(arguments, "weight");
    style.color = colorArgument(arguments, "color");
    style.highlightColor = colorArgument(arguments, "highlight_color");
    style.highlightBold = boolArgument(arguments, "highlight_bold");
    style.alignment = alignmentArgument(arguments, "alignment");
    style.verticalAlignment = verticalAlignmentArgument(arguments, "vertical_alignment");
    style.width = numberArgument(arguments, "width", 20, 8192);
    style.height = numberArgument(arguments, "height", 20, 8192);
    style.lineHeight = numberArgument(arguments, "line_height", 0.6f, 2.5f);
    style.letterSpacing = numberArgument(arguments, "letter_spacing", -20, 50);
    style.balanceLines = boolArgument(arguments, "balance_lines");
    if (const auto lines = numberArgument(arguments, "max_lines", 0, 12))
        style.maxLines = *lines < 1 ? std::nullopt : std::optional(std::int64_t(std::round(*lines)));
    style.centerX = numberArgument(arguments, "center_x", -100000, 100000);
    style.centerY = numberArgument(arguments, "center_y", -100000, 100000);
    return style;
}

StyledText styledText(const TextStyleArguments& style, const TextLayer& layer)
{
    TextContent content = layer.content.get();
    glm::vec2 center = layer.center.get();
    const auto take = [](auto& field, const auto& value) {
        if (value)
            field = *value;
    };
    take(content.text, style.text);
    take(content.fontSize, style.fontSize);
    take(content.weight, style.weight);
    take(content.color, style.color);
    take(content.highlightColor, style.highlightColor);
    take(content.highlightBold, style.highlightBold);
    take(content.alignment, style.alignment);
    take(content.verticalAlignment, style.verticalAlignment);
    take(content.width, style.width);
    take(content.height, style.height);
    take(content.lineHeight, style.lineHeight);
    take(content.letterSpacing, style.letterSpacing);
    take(content.balanceLines, style.balanceLines);
    take(content.maxLines, style.maxLines);
    take(center.x, style.centerX);
    take(center.y, style.centerY);
    return { std::move(content), center };
}

void applyTextStyle(const TextStyleArguments& style, TextLayer& layer, const MockupScene& scene, MockupDocument& document)
{
    const auto [content, center] = styledText(style, layer);
    if (!(content == layer.content.get()))
        layer.content.set(content);
    if (center != layer.center.get())
        layer.center.set(center);
    if (style.text && layer.link.get())
        document.setLinkedText(*style.text, layer, scene);
}

const MCPTool& addTextLayerTool()
{
    static const MCPTool tool = [] {
        JSONValue::Object properties = textStyleProperties();
        properties["document_id"] = documentIDProperty();
        properties["scene_id"] = stringProperty("Scene to add it to; the selected scene when left out.");
        properties["text"] = described(typed("string"), "The text; newlines start new lines. Wrap words in *asterisks* to highlight them.");
        return MCPTool::returningJSON("add_text_layer",
            "Adds a text layer on top of a scene's layers and selects it. It starts as a headline near the top, sized for "
            "the scene; any of update_text's fields can be given to style and place it right away.",
            objectSchema(std::move(properties)), addTextLayer);
    }();
    return tool;
}

const MCPTool& updateTextTool()
{
    static const MCPTool tool = [] {
        JSONValue::Object properties = textStyleProperties();
        properties["document_id"] = documentIDProperty();
        properties["layer_id"] = stringProperty("Id of a text layer, from get_document.");
        return MCPTool::returningJSON("update_text",
            "Changes a text layer: its text and any styling. Only the fields given change. Wrap words in *asterisks* to "
            "draw them in the highlight color. The box (width \u00d7 height) never grows to fit: text that doesn't fit is "
            "cut off, and the result reports \"overflows\": true, so shorten the text, lower font_size, or enlarge the "
            "box. Linked text layers write the new text back to their data cell in the active mode. While a mode other "
            "than the default is active, any other change customizes the layer for that mode only (the default layout "
            "and other modes keep theirs); reset_layer undoes it. Switch to the default mode (update_collection "
            "active_mode) to change the layout for every mode.",
            objectSchema(std::move(properties), { "layer_id" }), updateText);
    }();
    return tool;
}

JSONValue addTextLayer(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto scene = resolveScene(arguments, *document);
    const TextStyleArguments style = readTextStyle(arguments);

    const SceneLayer layer(scene->makeTextLayer());
    applyTextStyle(style, *layer.textLayer(), *scene, *document);
    scene->insertLayer(layer);
    document->selectLayer(layer, *scene);
    return layerJSON(layer, *scene, *document);
}

JSONValue updateText(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const ResolvedLayer shown = resolveLayer(arguments, *document);
    const TextLayer& shownText = textLayerOf(shown.layer);
    const TextStyleArguments style = readTextStyle(arguments);

    // A linked layer whose words alone change is written as shown: the words go into its cell
    // for the active mode, and no customized copy is needed. That holds only when the cell is
    // really written; otherwise the edit is a layout change like any other.
    const bool writesCellOnly = changesOnlyText(arguments) && style.text && document->canWriteLinkedText(shownText, *shown.scene);
    // A call that would leave the layer as it is customizes nothing either.
    const StyledText styled = styledText(style, shownText);
    const bool changesLayer = !(styled.content == shownText.content.peek()) || styled.center != shownText.center.peek();
    const ResolvedLayer target = writesCellOnly || !changesLayer ? shown : editableLayer(arguments, *document);
    applyTextStyle(style, textLayerOf(target.layer), *target.scene, *document);
    document->selectLayer(target.layer, *target.scene);
    return layerJSON(target.layer, *target.scene, *document);
}

} // namespace tolvo::MCPTools
