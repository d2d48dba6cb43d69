#include "mcp/MCPToolResult.h"

#include <QByteArray>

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
    JSONValue::Array items;
    items.reserve(content.size());
    for (const Content& item : content) {
        if (const auto* text = std::get_if<Text>(&item)) {
            items.push_back(JSONValue::object({ { "type", "text" }, { "text", text->text } }));
        } else {
            const auto& bytes = std::get<PNG>(item).bytes;
            const QByteArray base64 = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())).toBase64();
            items.push_back(JSONValue::object({
                { "type", "image" },
                { "data", std::string(base64.constData(), static_cast<std::size_t>(base64.size())) },
                { "mimeType", "image/png" },
            }));
        }
    }
    return JSONValue::object({ { "content", std::move(items) }, { "isError", isError } });
}

} // namespace tolvo
