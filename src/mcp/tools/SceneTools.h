#pragma once

// "add_scene", "duplicate_scene", "update_scene" and "delete_scene": scenes of an open project.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& addSceneTool();
const MCPTool& duplicateSceneTool();
const MCPTool& updateSceneTool();
const MCPTool& deleteSceneTool();

JSONValue addScene(const JSONValue& arguments);
JSONValue duplicateScene(const JSONValue& arguments);
JSONValue updateScene(const JSONValue& arguments);
JSONValue deleteScene(const JSONValue& arguments);

} // namespace tolvo::MCPTools
