#include "mcp/MCPTools.h"

#include "mcp/tools/DocumentTools.h"
#include "mcp/tools/LayerTools.h"
#include "mcp/tools/RenderTools.h"
#include "mcp/tools/SceneTools.h"
#include "mcp/tools/TextLayerTools.h"

namespace tolvo::MCPTools {

std::vector<MCPTool> all()
{
    return {
        listDocumentsTool(),
        getDocumentTool(),
        addSceneTool(),
        duplicateSceneTool(),
        updateSceneTool(),
        deleteSceneTool(),
        addTextLayerTool(),
        updateTextTool(),
        setScreenshotTool(),
        deleteLayerTool(),
        resetLayerTool(),
        renderSceneTool(),
        exportScenesTool(),
    };
}

} // namespace tolvo::MCPTools
