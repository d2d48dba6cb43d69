#pragma once

// "add_text_layer" and "update_text": headlines and their styling, shared through one set of
// text-style arguments.

#include "mcp/MCPTool.h"
#include "model/TextContent.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace tolvo {
class MockupDocument;
class MockupScene;
class TextLayer;
}

namespace tolvo::MCPTools {

const MCPTool& addTextLayerTool();
const MCPTool& updateTextTool();

JSONValue addTextLayer(const JSONValue& arguments);
JSONValue updateText(const JSONValue& arguments);

// The sixteen style properties both tools take, built anew on each call.
JSONValue::Object textStyleProperties();

// The style arguments of one call, read and checked before anything is written; each member is
// set only when its argument was given.
struct TextStyleArguments {
    std::optional<std::string> text;
    std::optional<float> fontSize;
    std::optional<TextWeight> weight;
    std::optional<Color> color;
    std::optional<Color> highlightColor;
    std::optional<bool> highlightBold;
    std::optional<TextAlignmentOption> alignment;
    std::optional<TextVerticalAlignment> verticalAlignment;
    std::optional<float> width;
    std::optional<float> height;
    std::optional<float> lineHeight;
    std::optional<float> letterSpacing;
    std::optional<bool> balanceLines;
    // None inside: no limit.
    std::optional<std::optional<std::int64_t>> maxLines;
    std::optional<float> centerX;
    std::optional<float> centerY;
};

// Throws MCPToolError for the first argument that fails its check.
TextStyleArguments readTextStyle(const JSONValue& arguments);
// The layer's content and centre with the given arguments taken over.
struct StyledText {
    TextContent content;
    glm::vec2 center;
};
StyledText styledText(const TextStyleArguments& style, const TextLayer& layer);
// Stores what changed into the layer (an unchanged content or centre is not stored), and a new
// text into the layer's linked cell too.
void applyTextStyle(const TextStyleArguments& style, TextLayer& layer, const MockupScene& scene, MockupDocument& document);

} // namespace tolvo::MCPTools
