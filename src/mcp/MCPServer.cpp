#include "mcp/MCPServer.h"
#include "mcp/MCPTool.h"

namespace tolvo {

struct MCPServer::State {};

MCPServer::MCPServer(std::vector<MCPTool>) : m_state(std::make_shared<State>()) {}
MCPServer::~MCPServer() = default;

Task<std::optional<std::string>> MCPServer::handleLine(std::string)
{
    co_return std::nullopt;
}

} // namespace tolvo
