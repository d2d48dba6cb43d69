#pragma once

// "scenes_from_rows": one copy of a designed template scene for every row that no scene shows.

#include "data/DataLink.h"
#include "mcp/MCPTool.h"

#include <optional>

namespace tolvo {
class DataCollection;
class MockupScene;
}

namespace tolvo::MCPTools {

const MCPTool& scenesFromRowsTool();
JSONValue scenesFromRows(const JSONValue& arguments);

// The row the scene shows of the collection, whether or not that row still exists.
std::optional<UUID> shownRowID(const MockupScene& scene, const DataCollection& collection);
// The collection no longer holds the row the link names.
bool isShownRowMissing(const SceneRowLink& link, const DataCollection& collection);

} // namespace tolvo::MCPTools
