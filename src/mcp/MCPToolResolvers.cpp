#include "mcp/MCPToolResolvers.h"

#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "model/MockupDocument.h"

namespace tolvo::MCPTools {

MCPDocumentRegistry::Entry resolveDocumentEntry(const JSONValue& arguments)
{
    return MCPDocumentRegistry::shared().resolve(stringArgument(arguments, "document_id"));
}

std::shared_ptr<MockupDocument> resolveDocument(const JSONValue& arguments)
{
    return resolveDocumentEntry(arguments).document;
}

std::shared_ptr<MockupScene> resolveScene(const JSONValue& arguments, const MockupDocument& document, std::string_view key)
{
    const MockupDocument::SceneList& scenes = document.scenes.get();
    if (const auto text = stringArgument(arguments, key)) {
        if (const auto id = UUID::fromString(*text)) {
            for (const auto& scene : scenes) {
                if (scene->id == *id)
                    return scene;
            }
        }
        throw MCPToolError("No scene has id " + *text + ". Call get_document to see the scenes.");
    }
    if (scenes.empty())
        throw MCPToolError("The project has no scenes.");
    if (const auto selected = document.selectedSceneID.get()) {
        for (const auto& scene : scenes) {
            if (scene->id == *selected)
                return scene;
        }
    }
    return scenes.front();
}

ResolvedLayer resolveLayer(const JSONValue& arguments, const MockupDocument& document)
{
    const auto text = stringArgument(arguments, "layer_id");
    const auto id = text ? UUID::fromString(*text) : std::nullopt;
    if (!id)
        throw MCPToolError("layer_id must be a layer id from get_document.");
    if (auto scene = document.sceneContainingLayer(*id)) {
        if (auto layer = scene->findLayer(*id))
            return { std::move(*layer), std::move(scene) };
    }
    throw MCPToolError("No layer has id " + id->toString() + ". Call get_document to see the layers.");
}

ResolvedLayer editableLayer(const JSONValue& arguments, const MockupDocument& document)
{
    ResolvedLayer resolved = resolveLayer(arguments, document);
    if (document.modes->isBaseModeActive())
        return resolved;
    const UUID modeID = document.modes->activeModeID.get();
    const UUID layerID = resolved.layer.id();
    if (resolved.scene->hasFork(layerID, modeID))
        return resolved;
    resolved.scene->forkLayer(layerID, modeID);
    if (auto copy = resolved.scene->findLayer(layerID))
        resolved.layer = std::move(*copy);
    return resolved;
}

} // namespace tolvo::MCPTools
