#pragma once

// "list_documents" and "get_document": what is open, and what one project holds.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& listDocumentsTool();
const MCPTool& getDocumentTool();

JSONValue listDocuments(const JSONValue& arguments);
JSONValue getDocument(const JSONValue& arguments);

} // namespace tolvo::MCPTools
