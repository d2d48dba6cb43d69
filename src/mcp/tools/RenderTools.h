#pragma once

// "render_scene" and "export_scenes": a look at a scene, and its PNG files on disk.

#include "mcp/MCPTool.h"

#include <cstdint>
#include <utility>

namespace tolvo::MCPTools {

const MCPTool& renderSceneTool();
const MCPTool& exportScenesTool();

Task<MCPToolResult> renderScene(JSONValue arguments);
Task<MCPToolResult> exportScenes(JSONValue arguments);

// The pixel size of a scene of `width` × `height` whose longest side is brought down to
// `maxSide`; a scene is never scaled up, and no side is below one pixel.
std::pair<int, int> fittedRenderSize(std::int64_t width, std::int64_t height, double maxSide);

} // namespace tolvo::MCPTools
