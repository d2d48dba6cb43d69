#pragma once

// How tools describe projects, scenes, layers, backgrounds and collections to an assistant. The
// tools that change scenes and layers answer with these same shapes.

#include "mcp/JSONValue.h"
#include "mcp/MCPDocumentRegistry.h"
#include "model/SceneBackground.h"
#include "model/SceneLayer.h"

#include <optional>

namespace tolvo {
class DataCollection;
class MockupDocument;
class MockupScene;
}

namespace tolvo::MCPTools {

JSONValue backgroundJSON(const SceneBackground& background);
JSONValue layerJSON(const SceneLayer& layer, const MockupScene& scene, const MockupDocument& document);
JSONValue sceneJSON(const MockupScene& scene, const MockupDocument& document);
JSONValue projectSummaryJSON(const MCPDocumentRegistry::Entry& entry, std::optional<UUID> frontmostID);
JSONValue collectionSummaryJSON(const DataCollection& collection);

} // namespace tolvo::MCPTools
