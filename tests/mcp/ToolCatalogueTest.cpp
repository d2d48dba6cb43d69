#include "MCPTestSupport.h"

#include <fstream>
#include <sstream>

namespace tolvo {
namespace {

// The whole "tools/list" reply as assistants read it, written out by hand in
// golden/tools-list.json: every name in order, every description word for word, every schema.
TEST(ToolCatalogue, ListsEveryToolExactlyAsTheGoldenTable)
{
    std::ifstream file(std::filesystem::path(TOLVO_TEST_SOURCE_DIR) / "mcp" / "golden" / "tools-list.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const JSONValue golden = JSONValue::decode(text.str());

    MCPServer server(MCPTools::all());
    const auto reply = test::runTask(server.handleLine(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"));
    ASSERT_TRUE(reply);
    const JSONValue answer = JSONValue::decode(*reply);
    const JSONValue* listed = answer.member("result");
    ASSERT_TRUE(listed && listed->member("tools"));

    const auto& expected = *golden.member("tools")->ifArray();
    const auto& actual = *listed->member("tools")->ifArray();
    std::vector<std::string> expectedNames, actualNames;
    for (const JSONValue& tool : expected)
        expectedNames.push_back(*tool.member("name")->ifString());
    for (const JSONValue& tool : actual)
        actualNames.push_back(*tool.member("name")->ifString());
    ASSERT_EQ(actualNames, expectedNames);
    ASSERT_EQ(expectedNames.size(), 24u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(*actual[i].member("description"), *expected[i].member("description")) << expectedNames[i];
        EXPECT_EQ(actual[i].member("inputSchema")->prettyString(), expected[i].member("inputSchema")->prettyString()) << expectedNames[i];
    }
    // Nothing beyond the table, in the reply or in a tool.
    EXPECT_EQ(*listed, golden);
}

} // namespace
} // namespace tolvo
