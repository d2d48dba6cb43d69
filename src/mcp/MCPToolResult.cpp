#include "mcp/MCPToolResult.h"

#include "mcp/Base64.h"

namespace tolvo {

MCPToolResult MCPToolResult::text(std::string text, bool isError)
{
    return { { Text { std::move(text) } }, isError };
}

MCPToolResult MCPToolResult::json(const JSONValue& value)
{
    return text(value.prettyString());
}

JSONValue MCPToolResult::jsonValue() const
{
    // Built by moving rather than from literals: a literal copies its members, and an image's
    // Base64 text is megabytes.
    JSONValue::Array items;
    items.reserve(content.size());
    for (const Content& item : content) {
        if (const auto* text = std::get_if<Text>(&item)) {
            items.push_back(JSONValue::object({ { "type", "text" }, { "text", text->text } }));
        } else {
            JSONValue image = JSONValue::object({ { "type", "image" }, { "mimeType", "image/png" } });
            image.set("data", base64Encoded(std::get<PNG>(item).bytes));
            items.push_back(std::move(image));
        }
    }
    JSONValue result = JSONValue::object({ { "isError", isError } });
    result.set("content", std::move(items));
    return result;
}

} // namespace tolvo
