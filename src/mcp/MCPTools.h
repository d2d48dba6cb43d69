#pragma once

// The catalogue of every tool the assistant server offers, in the order "tools/list" gives them.
//
// Each group of tools lives in its own file under tools/ and declares one accessor per tool
// (`const MCPTool& listDocumentsTool()`, built once on first use) beside its handlers; `all()`
// lists them. The shared helpers are in MCPToolSchema.h (schema builders), MCPToolArguments.h
// (argument readers), MCPToolColor.h, MCPToolResolvers.h (document, scene, layer) and
// MCPProjectDescriptions.h (what tools answer).

#include "mcp/MCPTool.h"

#include <vector>

namespace tolvo::MCPTools {

std::vector<MCPTool> all();

} // namespace tolvo::MCPTools
