#pragma once

// Schema fragments of the data tools' arguments: field specifications, rows, and the name-or-id
// properties of fields and modes.

#include "mcp/JSONValue.h"

namespace tolvo::MCPTools {

JSONValue fieldSchema();
JSONValue rowsSchema();
const JSONValue& fieldProperty();
const JSONValue& modeProperty();

} // namespace tolvo::MCPTools
