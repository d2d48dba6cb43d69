#include "mcp/MCPTools.h"

#include "mcp/tools/CollectionTools.h"
#include "mcp/tools/CollectionUpdateTool.h"
#include "mcp/tools/DocumentTools.h"
#include "mcp/tools/LinkTools.h"
#include "mcp/tools/RowTools.h"
#include "mcp/tools/ScenesFromRowsTool.h"

namespace tolvo::MCPTools {

std::vector<MCPTool> all()
{
    return {
        listDocumentsTool(),
        getDocumentTool(),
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
    };
}

} // namespace tolvo::MCPTools
