#pragma once

// The assistant server: answers Model Context Protocol requests, one JSON-RPC line at a time.

#include "platform/async/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

struct MCPTool;

// Keeps no per-client state; every line is handled on its own, on the main thread.
class MCPServer {
public:
    // The tools in the order "tools/list" gives them; names are unique.
    explicit MCPServer(std::vector<MCPTool> tools);
    ~MCPServer();

    // Takes one line without its newline; gives the reply without a newline, or nothing.
    // Main thread.
    Task<std::optional<std::string>> handleLine(std::string line);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace tolvo
