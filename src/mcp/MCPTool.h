#pragma once

// One tool of the assistant server: its name, description, argument schema and handler.

#include "mcp/JSONValue.h"
#include "mcp/MCPToolResult.h"
#include "platform/async/Task.h"

#include <functional>
#include <string>

namespace tolvo {

struct MCPTool {
    // Runs on the main thread with the call's "arguments" (an empty object when left out, and
    // whatever was sent otherwise, null included). Throws MCPToolError for bad arguments.
    using Run = std::function<Task<MCPToolResult>(JSONValue arguments)>;

    std::string name;
    std::string description;
    JSONValue inputSchema;
    Run run;

    // A tool whose handler answers at once with a JSON object, sent as pretty-printed text.
    // Most tools are this kind; those that wait (rendering, exporting) set `run` themselves.
    static MCPTool returningJSON(std::string name, std::string description, JSONValue inputSchema,
        std::function<JSONValue(const JSONValue& arguments)> handler);
};

} // namespace tolvo
