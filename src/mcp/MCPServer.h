#pragma once

// The assistant server: answers Model Context Protocol requests, one JSON-RPC line at a time.

#include "mcp/JSONValue.h"
#include "mcp/MCPTool.h"
#include "platform/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolvo {

// Keeps no per-client state; every line is handled on its own, on the main thread.
class MCPServer {
public:
    // The tools in the order "tools/list" gives them; names are unique.
    explicit MCPServer(std::vector<MCPTool> tools);
    ~MCPServer();

    // Takes one line without its newline; gives the reply without a newline, or nothing.
    // Main thread. The task keeps what it needs, so it may outlive the server.
    Task<std::optional<std::string>> handleLine(std::string line);

    // One message (not a batch); nothing for notifications and malformed messages.
    Task<std::optional<JSONValue>> handleMessage(JSONValue message);

    static JSONValue initializeResult(const JSONValue& params);
    static JSONValue makeResponse(JSONValue id, JSONValue result);
    static JSONValue makeErrorResponse(std::optional<JSONValue> id, int code, std::string message);

    // The text "initialize" gives assistants about how to work with projects.
    static const std::string& instructions();

private:
    struct State {
        std::unordered_map<std::string, MCPTool> tools;
        std::vector<std::string> toolOrder;
    };
    static Task<std::optional<std::string>> handleLine(std::shared_ptr<const State> state, std::string line);
    static Task<std::optional<JSONValue>> handleMessage(std::shared_ptr<const State> state, JSONValue message);
    static Task<JSONValue> callTool(std::shared_ptr<const State> state, JSONValue id, JSONValue params);
    static JSONValue toolList(const State& state);

    std::shared_ptr<const State> m_state;
};

} // namespace tolvo
