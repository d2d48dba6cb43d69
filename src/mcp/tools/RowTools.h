#pragma once

// "write_rows" and "delete_rows": filling and trimming the rows of a collection.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& writeRowsTool();
const MCPTool& deleteRowsTool();

JSONValue writeRows(const JSONValue& arguments);
JSONValue deleteRows(const JSONValue& arguments);

} // namespace tolvo::MCPTools
