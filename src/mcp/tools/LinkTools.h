#pragma once

// "link_layer" and "link_scene_row": tying layers to cells and scenes to rows.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& linkLayerTool();
const MCPTool& linkSceneRowTool();

JSONValue linkLayer(const JSONValue& arguments);
JSONValue linkSceneRow(const JSONValue& arguments);

} // namespace tolvo::MCPTools
