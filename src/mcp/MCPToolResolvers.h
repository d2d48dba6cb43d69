#pragma once

// Turning a tool's id arguments into the project, scene and layer to work on.

#include "mcp/JSONValue.h"
#include "mcp/MCPDocumentRegistry.h"
#include "model/MockupScene.h"
#include "model/SceneLayer.h"

#include <memory>
#include <string_view>

namespace tolvo {
class MockupDocument;
}

namespace tolvo::MCPTools {

// A layer as its scene currently shows it, with that scene.
struct ResolvedLayer {
    SceneLayer layer;
    std::shared_ptr<MockupScene> scene;
};

// The registry entry that "document_id" names (the frontmost project when it is left out).
MCPDocumentRegistry::Entry resolveDocumentEntry(const JSONValue& arguments);
std::shared_ptr<MockupDocument> resolveDocument(const JSONValue& arguments);

// The scene whose id (any letter case) is the string under `key`; without one, the selected
// scene, else the first.
std::shared_ptr<MockupScene> resolveScene(const JSONValue& arguments, const MockupDocument& document, std::string_view key = "scene_id");

// The layer that "layer_id" names, as the active mode shows it (a customized copy where there is one).
ResolvedLayer resolveLayer(const JSONValue& arguments, const MockupDocument& document);
// The layer an edit must change: outside the base mode, the customized copy for the active
// mode, made at once (without asking) when there is none yet.
ResolvedLayer editableLayer(const JSONValue& arguments, const MockupDocument& document);

} // namespace tolvo::MCPTools
