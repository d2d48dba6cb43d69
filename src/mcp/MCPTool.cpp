#include "mcp/MCPTool.h"

namespace tolvo {

namespace {

// The handler is a parameter, so the coroutine frame owns its copy.
Task<MCPToolResult> runReturningJSON(std::function<JSONValue(const JSONValue&)> handler, JSONValue arguments)
{
    co_return MCPToolResult::json(handler(arguments));
}

} // namespace

MCPTool MCPTool::returningJSON(std::string name, std::string description, JSONValue inputSchema,
    std::function<JSONValue(const JSONValue& arguments)> handler)
{
    return {
        std::move(name),
        std::move(description),
        std::move(inputSchema),
        [handler = std::move(handler)](JSONValue arguments) { return runReturningJSON(handler, std::move(arguments)); },
    };
}

} // namespace tolvo
