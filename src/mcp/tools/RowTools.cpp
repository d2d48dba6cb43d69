#include "mcp/tools/RowTools.h"

#include "mcp/MCPDataArguments.h"
#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPDataSchema.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"

#include <unordered_set>

namespace tolvo::MCPTools {

const MCPTool& writeRowsTool()
{
    static const MCPTool tool = MCPTool::returningJSON("write_rows",
        "Adds or updates rows of a collection in one go. A row with row_id is updated (only the fields given change); "
        "one without is added, at the end or after after_row_id. Values are keyed by field name or id: strings for text "
        "fields; for image fields an absolute path to an image file, or null to clear it. Values go to one mode (the "
        "active one unless mode is given); fields that aren't localized have one value for every mode. An empty string "
        "in a non-base mode means \"show the base mode's value\". Linked layers update right away.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "collection_id", stringProperty("Collection id, from get_document.") },
            { "mode", stringProperty("Mode name or id to write; the active mode when left out.") },
            { "rows", rowsSchema() },
        }, { "collection_id", "rows" }),
        writeRows);
    return tool;
}

const MCPTool& deleteRowsTool()
{
    static const MCPTool tool = MCPTool::returningJSON("delete_rows",
        "Deletes rows from a collection. Scenes showing a deleted row keep their layers' own content. The user can undo it.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "collection_id", stringProperty("Collection id, from get_document.") },
            { "row_ids", JSONValue::object({ { "type", "array" }, { "items", JSONValue::object({ { "type", "string" } }) }, { "minItems", 1 } }) },
        }, { "collection_id", "row_ids" }),
        deleteRows);
    return tool;
}

JSONValue writeRows(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto collection = resolveCollection(arguments, *document);
    std::optional<UUID> modeID;
    if (const JSONValue* mode = argument(arguments, "mode"))
        modeID = findMode(mode, *collection).id;
    const std::vector<UUID> written = parseRows(arguments.member("rows"), *collection, *document, modeID);
    document->pruneAssets();

    const DocumentModes& modes = *collection->modeSet.get();
    const DataMode mode = modes.mode(modeID).value_or(modes.activeMode());
    JSONValue::Array rows;
    rows.reserve(written.size());
    for (const UUID& id : written)
        rows.push_back(JSONValue::object({ { "id", id.toString() }, { "label", collection->rowTitle(id) } }));
    return JSONValue::object({
        { "collection_id", collection->id.toString() },
        { "mode", mode.name },
        { "rows", std::move(rows) },
        { "row_count", collection->rows.get().size() },
    });
}

JSONValue deleteRows(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto collection = resolveCollection(arguments, *document);
    std::unordered_set<UUID> ids;
    for (const JSONValue& entry : listArgument(arguments, "row_ids"))
        ids.insert(findRow(&entry, *collection));
    if (ids.empty())
        throw MCPToolError("row_ids is empty.");
    collection->removeRows(ids);
    document->pruneAssets();
    // Every id was found in the collection, so the distinct ids are the rows removed.
    return JSONValue::object({ { "deleted", ids.size() }, { "row_count", collection->rows.get().size() } });
}

} // namespace tolvo::MCPTools
