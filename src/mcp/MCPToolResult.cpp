#include "mcp/MCPToolResult.h"

#include "platform/async/ParallelFor.h"

#include <algorithm>

namespace tolvo {

namespace {

// A rendered frame's PNG is megabytes, so its Base64 is cut into stretches of whole 3-byte groups
// that are encoded at once on the worker pool; a stretch below this is not worth handing out.
constexpr std::size_t base64StretchMinimum = 3 * (64u << 10);

void encodeBase64Groups(const std::uint8_t* in, std::size_t length, char* out)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3, out += 4) {
        const std::uint32_t group = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        out[0] = alphabet[group >> 18];
        out[1] = alphabet[(group >> 12) & 63];
        out[2] = alphabet[(group >> 6) & 63];
        out[3] = alphabet[group & 63];
    }
    if (i == length)
        return;
    // One or two bytes left: padded with "=" to a whole group of four characters.
    const std::uint32_t group = std::uint32_t(in[i]) << 16 | (i + 1 < length ? std::uint32_t(in[i + 1]) << 8 : 0);
    out[0] = alphabet[group >> 18];
    out[1] = alphabet[(group >> 12) & 63];
    out[2] = i + 1 < length ? alphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
}

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    const std::size_t stretch = std::max(base64StretchMinimum, (bytes.size() / parallelWidth() + 2) / 3 * 3);
    const std::size_t stretches = (bytes.size() + stretch - 1) / stretch;
    parallelFor(stretches, [&](std::size_t i) {
        const std::size_t first = i * stretch;
        encodeBase64Groups(bytes.data() + first, std::min(stretch, bytes.size() - first), text.data() + first / 3 * 4);
    });
    return text;
}

} // namespace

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
            items.push_back(JSONValue::object({
                { "type", "image" },
                { "data", base64(std::get<PNG>(item).bytes) },
                { "mimeType", "image/png" },
            }));
        }
    }
    return JSONValue::object({ { "content", std::move(items) }, { "isError", isError } });
}

} // namespace tolvo
