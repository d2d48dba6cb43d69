#include "mcp/MCPTools.h"

#include "mcp/tools/CollectionTools.h"
#include "mcp/tools/CollectionUpdateTool.h"
#include "mcp/tools/DocumentTools.h"
#include "mcp/tools/LayerTools.h"
#include "mcp/tools/LinkTools.h"
#include "mcp/tools/RenderTools.h"
#include "mcp/tools/RowTools.h"
#include "mcp/tools/SceneTools.h"
#include "mcp/tools/ScenesFromRowsTool.h"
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
        getCollectionTool(),
        createCollectionTool(),
        updateCollectionTool(),
        duplicateCollectionTool(),
        mergeCollectionsTool(),
        deleteCollectionTool(),
        writeRowsTool(),
        deleteRowsTool(),
        linkLayerTool(),
        linkSceneRowTool(),
        scenesFromRowsTool(),
        renderSceneTool(),
        exportScenesTool(),
    };
}

} // namespace tolvo::MCPTools
