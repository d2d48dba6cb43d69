#include "mcp/MCPTools.h"

#include "mcp/tools/DocumentTools.h"

namespace tolvo::MCPTools {

std::vector<MCPTool> all()
{
    return {
        listDocumentsTool(),
        getDocumentTool(),
    };
}

} // namespace tolvo::MCPTools
