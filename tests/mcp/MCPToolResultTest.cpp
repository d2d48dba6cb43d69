#include "mcp/MCPToolResult.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace tolvo {
namespace {

// The image item's Base64 is encoded in stretches on the worker pool: every length around the
// stretches' edges and the padding cases must give what Qt's encoder gives.
TEST(MCPToolResultTest, ImageBase64MatchesQtAtEveryStretchEdge)
{
    constexpr std::size_t stretch = 3 * (64u << 10);
    const std::size_t lengths[] = { 0, 1, 2, 3, 4, 5, stretch - 1, stretch, stretch + 1, stretch + 2,
        8 * stretch - 1, 8 * stretch, 8 * stretch + 2 };
    for (const std::size_t length : lengths) {
        // Every byte value, in no order a stretch could line up with.
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[i] = std::uint8_t((i * 2654435761u) >> 13);
        const QByteArray expected = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(length)).toBase64();
        const MCPToolResult result { { MCPToolResult::PNG { std::move(bytes) } }, false };
        const JSONValue value = result.jsonValue();
        const JSONValue* data = value.member("content")->ifArray()->at(0).member("data");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(*data->ifString(), expected.toStdString()) << "length " << length;
    }
}

} // namespace
} // namespace tolvo
