#pragma once

// "set_screenshot", "delete_layer" and "reset_layer": single layers of any kind.

#include "mcp/MCPTool.h"

namespace tolvo::MCPTools {

const MCPTool& setScreenshotTool();
const MCPTool& deleteLayerTool();
const MCPTool& resetLayerTool();

JSONValue setScreenshot(const JSONValue& arguments);
JSONValue deleteLayer(const JSONValue& arguments);
JSONValue resetLayer(const JSONValue& arguments);

} // namespace tolvo::MCPTools
