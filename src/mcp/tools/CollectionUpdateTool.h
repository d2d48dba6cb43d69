#pragma once

// "update_collection": the shape of a collection (name and fields) and the document's modes.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& updateCollectionTool();
JSONValue updateCollection(const JSONValue& arguments);

} // namespace tolvo::MCPTools
