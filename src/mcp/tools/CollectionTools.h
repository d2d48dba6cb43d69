#pragma once

// "get_collection", "create_collection", "duplicate_collection", "merge_collections" and
// "delete_collection": reading, making, copying, merging and removing whole data collections.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& getCollectionTool();
const MCPTool& createCollectionTool();
const MCPTool& duplicateCollectionTool();
const MCPTool& mergeCollectionsTool();
const MCPTool& deleteCollectionTool();

JSONValue getCollection(const JSONValue& arguments);
JSONValue createCollection(const JSONValue& arguments);
JSONValue duplicateCollection(const JSONValue& arguments);
JSONValue mergeCollections(const JSONValue& arguments);
JSONValue deleteCollection(const JSONValue& arguments);

} // namespace tolvo::MCPTools
