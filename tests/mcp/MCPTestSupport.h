#pragma once

#include "mcp/JSONValue.h"
#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPServer.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPTools.h"
#include "model/MockupDocument.h"
#include "platform/async/Task.h"
#include "platform/clock/ManualClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvo::test {

// Runs a task on the main thread's loop until it ends; its value, or its error rethrown. The
// limit only catches a hang: a process's first render compiles its shaders, slow on a busy CI.
template <class T>
T runTask(Task<T> task)
{
    std::optional<std::function<T()>> outcome;
    std::move(task).start([&](std::function<T()> result) { outcome = std::move(result); });
    EXPECT_TRUE(spinUntil([&] { return outcome.has_value(); }, 60000));
    return (*outcome)();
}

// The message of the MCPToolError that `read` raises; "no error" when it raises none.
inline std::string failure(const std::function<void()>& read)
{
    try {
        read();
    } catch (const MCPToolError& error) {
        return error.message();
    }
    return "no error";
}

// Registers projects with the shared registry on a manual clock and takes them out again after
// each test, so tests never see each other's projects.
class RegistryFixture : public testing::Test {
protected:
    RegistryFixture() { MCPDocumentRegistry::shared().setClock(clock); }
    ~RegistryFixture() override
    {
        for (const auto& document : registered)
            MCPDocumentRegistry::shared().unregisterDocument(*document);
        MCPDocumentRegistry::shared().setClock(Clock::steady());
    }

    UUID open(const std::shared_ptr<MockupDocument>& document, std::optional<std::string> path = std::nullopt)
    {
        registered.push_back(document);
        return MCPDocumentRegistry::shared().registerDocument(document, std::move(path));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<std::shared_ptr<MockupDocument>> registered;
};

// Calls tools through the server with the whole catalogue, as an assistant's lines arrive.
class ToolCallFixture : public RegistryFixture {
protected:
    // The "result" of a "tools/call" reply.
    JSONValue callResult(const std::string& tool, JSONValue arguments = JSONValue::object())
    {
        const JSONValue request = JSONValue::object({
            { "jsonrpc", "2.0" },
            { "id", 1 },
            { "method", "tools/call" },
            { "params", JSONValue::object({ { "name", tool }, { "arguments", std::move(arguments) } }) },
        });
        const auto reply = runTask(server.handleLine(request.encodedData()));
        JSONValue result = *JSONValue::decode(*reply).member("result");
        lastWasError = *result.member("isError")->ifBool();
        return result;
    }

    // The first text item: parsed on success, the message as a string on failure.
    JSONValue call(const std::string& tool, JSONValue arguments = JSONValue::object())
    {
        const JSONValue result = callResult(tool, std::move(arguments));
        const std::string& text = *(*result.member("content")->ifArray())[0].member("text")->ifString();
        return lastWasError ? JSONValue(text) : JSONValue::decode(text);
    }

    // The message of a call that must fail.
    std::string failure(const std::string& tool, JSONValue arguments)
    {
        const JSONValue message = call(tool, std::move(arguments));
        EXPECT_TRUE(lastWasError) << tool << " did not fail";
        return message.ifString() ? *message.ifString() : std::string();
    }

    MCPServer server { MCPTools::all() };
    bool lastWasError = false;
};

} // namespace tolvo::test
