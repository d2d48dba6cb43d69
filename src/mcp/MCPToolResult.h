#pragma once

#include "mcp/JSONValue.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tolvo {

// What a tool gives back: the items shown to the assistant, and whether they report a failure.
struct MCPToolResult {
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct PNG {
        std::vector<std::uint8_t> bytes;
        friend bool operator==(const PNG&, const PNG&) = default;
    };
    using Content = std::variant<Text, PNG>;

    std::vector<Content> content;
    bool isError = false;

    // One text item.
    static MCPToolResult text(std::string text, bool isError = false);
    // One text item holding the value pretty-printed: what tools answer on success.
    static MCPToolResult json(const JSONValue& value);

    // The "result" of a "tools/call" reply: {"content": [...], "isError": …}; images as Base64.
    JSONValue jsonValue() const;

    friend bool operator==(const MCPToolResult&, const MCPToolResult&) = default;
};

} // namespace tolvo
