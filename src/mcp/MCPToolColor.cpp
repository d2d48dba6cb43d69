#include "mcp/MCPToolColor.h"

#include "mcp/MCPToolError.h"

#include <cmath>

namespace tolvo::MCPTools {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int channelByte(float channel)
{
    if (!(channel > 0))
        return 0;
    return static_cast<int>(std::round(std::fmin(channel, 1.0f) * 255.0f));
}

} // namespace

Color parseColor(std::string_view text, std::string_view key)
{
    if (text.starts_with('#'))
        text.remove_prefix(1);
    int bytes[3] = {};
    bool valid = text.size() == 6;
    for (std::size_t i = 0; valid && i < 6; ++i) {
        const int digit = hexDigit(text[i]);
        valid = digit >= 0;
        bytes[i / 2] = bytes[i / 2] * 16 + digit;
    }
    if (!valid)
        throw MCPToolError(std::string(key) + " must be a color like #FF5A36.");
    return colorFromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]), static_cast<std::uint8_t>(bytes[2]));
}

std::string hexColor(const Color& color)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (float channel : { color.r, color.g, color.b }) {
        const int byte = channelByte(channel);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

} // namespace tolvo::MCPTools
