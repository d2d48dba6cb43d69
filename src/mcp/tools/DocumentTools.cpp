#include "mcp/tools/DocumentTools.h"

#include "mcp/MCPDocumentRegistry.h"
#include "mcp/MCPProjectDescriptions.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

namespace tolvo::MCPTools {

const MCPTool& listDocumentsTool()
{
    static const MCPTool tool = MCPTool::returningJSON("list_documents",
        "Lists the projects open in Tolvo. The frontmost one is used when a tool's document_id is left out.",
        JSONValue::object({ { "properties", JSONValue::object() }, { "type", "object" } }), listDocuments);
    return tool;
}

const MCPTool& getDocumentTool()
{
    static const MCPTool tool = MCPTool::returningJSON("get_document",
        "Describes a project: its modes (e.g. languages; the first is the default, where the layout is designed), its "
        "scenes in order (each one App Store screenshot) and their layers, bottom to top, as the active mode shows them, "
        "with ids, positions, full text styling and data links; plus its data collections (tables of texts and images, "
        "e.g. one row per screenshot; read one with get_collection). Positions and sizes are in canvas pixels, origin at "
        "the scene's top-left. Layers list customized_in: the modes that customize them (see update_text).",
        objectSchema({ { "document_id", documentIDProperty() } }), getDocument);
    return tool;
}

JSONValue listDocuments(const JSONValue&)
{
    const MCPDocumentRegistry& registry = MCPDocumentRegistry::shared();
    const auto frontmost = registry.frontmost();
    const std::optional<UUID> frontmostID = frontmost ? std::optional(frontmost->id) : std::nullopt;
    JSONValue::Array documents;
    for (const MCPDocumentRegistry::Entry& entry : registry.entries())
        documents.push_back(projectSummaryJSON(entry, frontmostID));
    return JSONValue::object({ { "documents", std::move(documents) } });
}

JSONValue getDocument(const JSONValue& arguments)
{
    const MCPDocumentRegistry::Entry entry = resolveDocumentEntry(arguments);
    const MockupDocument& document = *entry.document;

    JSONValue::Array collections;
    for (const auto& collection : document.collections.get())
        collections.push_back(collectionSummaryJSON(*collection));
    JSONValue::Array modes;
    for (const DataMode& mode : document.modes->modes.get())
        modes.emplace_back(mode.name);
    JSONValue::Array scenes;
    for (const auto& scene : document.scenes.get())
        scenes.push_back(sceneJSON(*scene, document));

    return JSONValue::object({
        { "id", entry.id.toString() },
        { "name", entry.displayName() },
        { "modes", std::move(modes) },
        { "default_mode", document.modes->baseMode().name },
        { "active_mode", document.modes->activeMode().name },
        { "scenes", std::move(scenes) },
        { "collections", std::move(collections) },
    });
}

} // namespace tolvo::MCPTools
