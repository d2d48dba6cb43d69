#include "mcp/MCPTools.h"
#include "mcp/MCPTool.h"

namespace tolvo {

std::vector<MCPTool> MCPTools::all()
{
    return {};
}

} // namespace tolvo
