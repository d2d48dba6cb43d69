#include "mcp/MCPToolResult.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tolvo {
namespace {

TEST(MCPToolResult, TheReplyOfAnImageIsItsBase64InTheSameJSONByteForByte)
{
    // An image large enough to pass through every fast path of the Base64 and the JSON writer,
    // beside a text that needs escaping.
    std::mt19937 random(5);
    std::vector<std::uint8_t> png(300'001);
    for (std::uint8_t& byte : png)
        byte = std::uint8_t(random());
    const QByteArray base64 = QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())).toBase64();
    const MCPToolResult result { { MCPToolResult::Text { "Scene \"Hero\"\n" }, MCPToolResult::PNG { png } }, false };
    const std::string expected = R"({"content":[{"text":"Scene \"Hero\"\n","type":"text"},{"data":")" + base64.toStdString()
        + R"(","mimeType":"image/png","type":"image"}],"isError":false})";
    EXPECT_TRUE(result.jsonValue().encodedData() == expected);
}

} // namespace
} // namespace tolvo
