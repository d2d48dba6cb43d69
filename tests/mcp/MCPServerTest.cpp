#include "MCPTestSupport.h"

#include "mcp/MCPServer.h"
#include "mcp/MCPToolError.h"
#include "platform/process/ApplicationVersion.h"
#include "platform/async/Awaitables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tolvo {
namespace {

using test::runTask;

// Tools that show what the server hands them and how it reports their outcomes.
std::vector<MCPTool> testTools(std::vector<std::string>* calls)
{
    auto echo = MCPTool::returningJSON("echo", "Gives back its arguments.", JSONValue::object({ { "type", "object" } }),
        [calls](const JSONValue& arguments) {
            calls->push_back("echo");
            return JSONValue::object({ { "arguments", arguments } });
        });
    auto fail = MCPTool::returningJSON("fail", "Always fails.", JSONValue::object(), [](const JSONValue&) -> JSONValue {
        throw MCPToolError("width can't be empty.");
    });
    MCPTool image { "image", "An image.", JSONValue::object(), [](JSONValue) -> Task<MCPToolResult> {
        co_await resumeOnMainQueue();
        co_return MCPToolResult { { MCPToolResult::Text { "a/b" }, MCPToolResult::PNG { { 0x89, 'P', 'N', 'G' } } }, false };
    } };
    auto nan = MCPTool::returningJSON("nan", "Answers what JSON cannot hold.", JSONValue::object(), [](const JSONValue&) {
        return JSONValue::object({ { "x", std::nan("") } });
    });
    auto bytes = MCPTool::returningJSON("bytes", "Answers bytes that are not UTF-8.", JSONValue::object(), [](const JSONValue&) {
        return JSONValue::object({ { "file", "Shot \xFF.png" } });
    });
    return { std::move(echo), std::move(fail), std::move(image), std::move(nan), std::move(bytes) };
}

class MCPServerTest : public testing::Test {
protected:
    std::optional<std::string> send(const std::string& line) { return runTask(server.handleLine(line)); }
    JSONValue reply(const std::string& line)
    {
        const auto text = send(line);
        EXPECT_TRUE(text.has_value()) << line;
        return text ? JSONValue::decode(*text) : JSONValue();
    }

    std::vector<std::string> calls;
    MCPServer server { testTools(&calls) };
};

TEST_F(MCPServerTest, PingAnswersAnEmptyObjectOnOneSortedLine)
{
    EXPECT_EQ(send(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"id":1,"jsonrpc":"2.0","result":{}})");
}

TEST_F(MCPServerTest, IdsAreEchoedUnchanged)
{
    for (const char* id : { "\"7\"", "7", "false", "[1]", "{\"a\":1}", "2.5" }) {
        const JSONValue answer = reply(std::string(R"({"method":"ping","id":)") + id + "}");
        EXPECT_EQ(*answer.member("id"), JSONValue::decode(id)) << id;
    }
}

TEST_F(MCPServerTest, NotificationsAndMalformedMessagesGetNoReply)
{
    for (const char* line : {
             R"({"method":"ping"})",
             R"({"method":"ping","id":null})",
             R"({"id":1})",
             R"({"id":1,"method":5})",
             R"({"method":"tools/call","params":{"name":"echo"}})",
             "[]",
             R"([{"method":"ping"},{"method":"notifications/initialized"}])",
             "[[1]]",
             "5",
             "\"ping\"",
         }) {
        EXPECT_EQ(send(line), std::nullopt) << line;
    }
    EXPECT_TRUE(calls.empty()) << "a notification never runs a tool";
}

TEST_F(MCPServerTest, ParseErrorsAnswerWithNullId)
{
    for (const char* line : { "{", "\t", "ping", R"({"id":1,"method":"ping"} x)" })
        EXPECT_EQ(send(line), R"({"error":{"code":-32700,"message":"Parse error"},"id":null,"jsonrpc":"2.0"})") << line;
}

TEST_F(MCPServerTest, BatchesAnswerInRequestOrderWithoutNotifications)
{
    const JSONValue answer = reply(
        R"([{"id":"b","method":"tools/call","params":{"name":"image"}},{"method":"ping"},{"id":"a","method":"ping"},5])");
    ASSERT_TRUE(answer.isArray());
    ASSERT_EQ(answer.ifArray()->size(), 2u);
    EXPECT_EQ(*(*answer.ifArray())[0].member("id"), JSONValue("b"));
    EXPECT_EQ(*(*answer.ifArray())[1].member("id"), JSONValue("a"));
}

TEST_F(MCPServerTest, UnknownMethodsAndTools)
{
    EXPECT_EQ(send(R"({"id":1,"method":"resources/list"})"),
        R"({"error":{"code":-32601,"message":"Method not found: resources/list"},"id":1,"jsonrpc":"2.0"})");
    EXPECT_EQ(*reply(R"({"id":1,"method":"Ping"})").member("error")->member("code"), JSONValue(-32601));
    const std::pair<const char*, const char*> cases[] = {
        { R"({"name":5})", "Unknown tool: none" },
        { R"({})", "Unknown tool: none" },
        { R"({"name":"render"})", "Unknown tool: render" },
        { R"(7)", "Unknown tool: none" },
    };
    for (const auto& [params, message] : cases) {
        const JSONValue answer = reply(std::string(R"({"id":2,"method":"tools/call","params":)") + params + "}");
        EXPECT_EQ(*answer.member("error"), JSONValue::object({ { "code", -32602 }, { "message", message } })) << params;
    }
}

TEST_F(MCPServerTest, ToolsListKeepsTheGivenOrderAndThreeMembers)
{
    const JSONValue answer = reply(R"({"id":1,"method":"tools/list","params":{"cursor":"x"}})");
    const JSONValue* tools = answer.member("result")->member("tools");
    ASSERT_TRUE(tools && tools->isArray());
    std::vector<std::string> names;
    for (const JSONValue& tool : *tools->ifArray()) {
        names.push_back(*tool.member("name")->ifString());
        EXPECT_EQ(tool.ifObject()->size(), 3u);
        EXPECT_NE(tool.member("inputSchema"), nullptr);
        EXPECT_NE(tool.member("description"), nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "echo", "fail", "image", "nan", "bytes" }));
}

TEST_F(MCPServerTest, ToolCallsPassArgumentsAsGiven)
{
    const auto argumentsOf = [&](const std::string& params) {
        const JSONValue answer = reply(R"({"id":1,"method":"tools/call","params":)" + params + "}");
        const JSONValue& result = *answer.member("result");
        EXPECT_EQ(*result.member("isError"), JSONValue(false));
        const JSONValue& item = (*result.member("content")->ifArray())[0];
        EXPECT_EQ(*item.member("type"), JSONValue("text"));
        return *JSONValue::decode(*item.member("text")->ifString()).member("arguments");
    };
    EXPECT_EQ(argumentsOf(R"({"name":"echo"})"), JSONValue::object());
    EXPECT_EQ(argumentsOf(R"({"name":"echo","arguments":null})"), JSONValue());
    EXPECT_EQ(argumentsOf(R"({"name":"echo","arguments":{"a":[1]}})"), JSONValue::object({ { "a", JSONValue::array({ 1 }) } }));
}

TEST_F(MCPServerTest, ToolFailuresAreResultsMarkedAsErrors)
{
    EXPECT_EQ(send(R"({"id":3,"method":"tools/call","params":{"name":"fail"}})"),
        R"({"id":3,"jsonrpc":"2.0","result":{"content":[{"text":"width can't be empty.","type":"text"}],"isError":true}})");
}

TEST_F(MCPServerTest, ImagesAreSentAsBase64PNG)
{
    EXPECT_EQ(send(R"({"id":4,"method":"tools/call","params":{"name":"image"}})"),
        R"({"id":4,"jsonrpc":"2.0","result":{"content":[{"text":"a/b","type":"text"},)"
        R"({"data":"iVBORw==","mimeType":"image/png","type":"image"}],"isError":false}})");
}

TEST_F(MCPServerTest, RepliesStayValidJSONWhateverTheToolsWrite)
{
    // A NaN cannot be written in JSON: the pretty text of such a result is "null".
    EXPECT_EQ(send(R"({"id":5,"method":"tools/call","params":{"name":"nan"}})"),
        R"({"id":5,"jsonrpc":"2.0","result":{"content":[{"text":"null","type":"text"}],"isError":false}})");
    // Bytes that are not UTF-8 (a file name from another system) are replaced, not passed on.
    const auto reply = send(R"({"id":6,"method":"tools/call","params":{"name":"bytes"}})");
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->find("Shot \xEF\xBF\xBD.png"), std::string::npos) << *reply;
    EXPECT_NO_THROW(JSONValue::decode(*reply));
}

TEST_F(MCPServerTest, InitializeChoosesAKnownProtocolVersion)
{
    const std::pair<const char*, const char*> cases[] = {
        { "{}", "2025-06-18" },
        { R"({"protocolVersion":"2024-11-05"})", "2024-11-05" },
        { R"({"protocolVersion":"2025-03-26"})", "2025-03-26" },
        { R"({"protocolVersion":"2026-01-01"})", "2025-06-18" },
        { R"({"protocolVersion":20241105})", "2025-06-18" },
    };
    for (const auto& [params, version] : cases) {
        const JSONValue result = *reply(std::string(R"({"id":1,"method":"initialize","params":)") + params + "}").member("result");
        EXPECT_EQ(*result.member("protocolVersion"), JSONValue(version)) << params;
    }
    const JSONValue result = *reply(R"({"id":1,"method":"initialize"})").member("result");
    EXPECT_EQ(result.ifObject()->size(), 4u);
    EXPECT_EQ(*result.member("protocolVersion"), JSONValue("2025-06-18"));
    EXPECT_EQ(*result.member("capabilities"), JSONValue::object({ { "tools", JSONValue::object() } }));
    EXPECT_EQ(*result.member("serverInfo")->member("name"), JSONValue("tolvo"));
    EXPECT_EQ(*result.member("serverInfo")->member("title"), JSONValue("Tolvo"));
    EXPECT_EQ(*result.member("serverInfo")->member("version"), JSONValue(applicationVersion()));
    const std::string& instructions = *result.member("instructions")->ifString();
    EXPECT_TRUE(instructions.starts_with("Tolvo makes App Store screenshots: a project has scenes"));
    EXPECT_NE(instructions.find("can be undone there with Ctrl+Z."), std::string::npos);
    EXPECT_TRUE(instructions.ends_with("so one design shows every language by switching the active mode."));
}

TEST_F(MCPServerTest, ARequestOutlivesTheServer)
{
    auto local = std::make_unique<MCPServer>(testTools(&calls));
    Task<std::optional<std::string>> pending = local->handleLine(R"({"id":1,"method":"tools/call","params":{"name":"image"}})");
    local.reset();
    const auto text = runTask(std::move(pending));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("iVBORw=="), std::string::npos);
}

} // namespace
} // namespace tolvo
