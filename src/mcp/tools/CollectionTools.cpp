#include "mcp/tools/CollectionTools.h"

#include "mcp/MCPCollectionDescriptions.h"
#include "mcp/MCPDataArguments.h"
#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPDataSchema.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "mcp/MCPToolResolvers.h"
#include "mcp/MCPToolSchema.h"
#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

namespace tolvo::MCPTools {

namespace {

const JSONValue& collectionIDProperty()
{
    static const JSONValue property = stringProperty("Collection id, from get_document.");
    return property;
}

std::vector<DataField> fieldsArgument(const JSONValue& arguments)
{
    const JSONValue* value = argument(arguments, "fields");
    if (!value)
        return DataCollection::defaultFields();
    const JSONValue::Array* list = value->ifArray();
    if (!list || list->empty())
        throw MCPToolError("fields must list at least one field.");
    std::vector<DataField> fields;
    for (const JSONValue& spec : *list)
        fields.push_back(parseFieldSpec(spec));
    return fields;
}

std::vector<std::string> modeNamesArgument(const JSONValue& arguments)
{
    std::vector<std::string> names;
    for (const JSONValue& element : listArgument(arguments, "modes")) {
        const std::string* name = element.ifString();
        std::string trimmed = name ? trimmingWhitespaceAndNewlines(*name) : std::string();
        if (trimmed.empty())
            throw MCPToolError("Each mode needs a name.");
        names.push_back(std::move(trimmed));
    }
    return names;
}

// The only mode still carries a name the project gave it by itself, so the first mode an
// assistant names takes its place instead of joining it.
bool hasPlaceholderMode(const DocumentModes& modes)
{
    if (modes.modes.get().size() != 1)
        return false;
    const std::string& name = modes.baseMode().name;
    return name == localized("Default") || name == DataMode::defaultName();
}

} // namespace

const MCPTool& getCollectionTool()
{
    static const MCPTool tool = MCPTool::returningJSON("get_collection",
        "Reads a data collection: the document's modes (e.g. languages, shared by every collection; the first is the "
        "default, and active_mode is the one linked layers show), its fields (columns, typed text, longText or image; "
        "localized fields have a value per mode) and every row's values, keyed by field name. With more than one mode, "
        "a localized field's value is an object keyed by mode name, where \"\" or null means the mode shows the base "
        "mode's value. Image cells show the image's file name, or null when empty.",
        objectSchema({ { "document_id", documentIDProperty() }, { "collection_id", collectionIDProperty() } }, { "collection_id" }),
        getCollection);
    return tool;
}

const MCPTool& createCollectionTool()
{
    static const MCPTool tool = MCPTool::returningJSON("create_collection",
        "Creates a data collection, optionally filled with rows in one go. Without fields it gets the usual title "
        "(text), excerpt (longText) and screenshot (image). Without rows it gets one empty row. Modes belong to the "
        "document: names in modes that it doesn't have yet are added to it (e.g. [\"EN\", \"DE\"]); don't make a "
        "collection per language. Rows are written to the default mode.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "name", stringProperty("e.g. \"App copy\". Made unique if taken.") },
            { "fields", JSONValue::object({ { "type", "array" }, { "items", fieldSchema() }, { "description", "Columns, in order." } }) },
            { "modes", JSONValue::object({
                { "type", "array" },
                { "items", JSONValue::object({ { "type", "string" } }) },
                { "description", "Mode names the document should have; missing ones are added." },
            }) },
            { "rows", rowsSchema() },
        }, { "name" }),
        createCollection);
    return tool;
}

const MCPTool& duplicateCollectionTool()
{
    static const MCPTool tool = MCPTool::returningJSON("duplicate_collection",
        "Copies a collection with all its rows and modes into a separate collection with new row ids (returned). For "
        "another language, don't duplicate: add a mode with update_collection (add_modes), so scenes and layers keep "
        "their links and switch with the active mode.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "collection_id", stringProperty("Collection to copy.") },
            { "name", stringProperty("Name for the copy; \"<name> Copy\" when left out.") },
        }, { "collection_id" }),
        duplicateCollection);
    return tool;
}

const MCPTool& mergeCollectionsTool()
{
    static const MCPTool tool = MCPTool::returningJSON("merge_collections",
        "Merges a collection into another as new modes: the way to turn a collection per language into one collection "
        "whose modes are the languages. Rows are matched by position (row 3 fills row 3; extra rows are added), fields "
        "by id, then by name. Layers and scenes linked to the source move to the target, and the source is deleted. A "
        "source with one mode becomes a mode named after the source collection. Set dry_run to true to see what would "
        "happen first. The user can undo it.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "source_collection_id", stringProperty("Collection to merge in and delete (id or name).") },
            { "target_collection_id", stringProperty("Collection that gets the new modes (id or name).") },
            { "dry_run", JSONValue::object({ { "type", "boolean" }, { "description", "Report what would happen without changing anything." } }) },
        }, { "source_collection_id", "target_collection_id" }),
        mergeCollections);
    return tool;
}

const MCPTool& deleteCollectionTool()
{
    static const MCPTool tool = MCPTool::returningJSON("delete_collection",
        "Deletes a collection and its rows. Layers linked to it keep their own content. The user can undo it.",
        objectSchema({ { "document_id", documentIDProperty() }, { "collection_id", stringProperty("Collection to delete.") } },
            { "collection_id" }),
        deleteCollection);
    return tool;
}

JSONValue getCollection(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    return collectionJSON(*resolveCollection(arguments, *document), *document);
}

JSONValue createCollection(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto name = nonEmptyString(arguments, "name");
    if (!name)
        throw MCPToolError("Give a name.");
    const std::vector<DataField> fields = fieldsArgument(arguments);
    const std::vector<std::string> modeNames = modeNamesArgument(arguments);

    // Not part of the project until the end, so nothing outside it changes while it is built.
    const auto collection = std::make_shared<DataCollection>(UUID(), document->uniqueCollectionName(*name), document->modes);
    for (const DataField& spec : fields) {
        DataField field = spec;
        field.name = collection->uniqueFieldName(spec.name);
        collection->fields.mutate([&](auto& list) { list.push_back(std::move(field)); });
    }
    // The rows are checked before the modes change, so a bad row leaves the project as it was.
    std::optional<std::vector<PendingRow>> rows;
    if (const JSONValue* value = argument(arguments, "rows"))
        rows = parsePendingRows(value, *collection);

    DocumentModes& modes = *document->modes;
    if (hasPlaceholderMode(modes) && !modeNames.empty())
        modes.renameMode(modes.baseMode().id, modeNames.front());
    for (const std::string& modeName : modeNames) {
        if (!modes.modeNamed(modeName))
            document->addMode(modeName, std::nullopt, UUID());
    }

    if (rows)
        writePendingRows(*rows, *collection, *document, modes.baseMode().id);
    else
        collection->insertRow(DataRow { UUID(), {} });
    document->collections.mutate([&](MockupDocument::CollectionList& list) { list.push_back(collection); });
    document->selectCollection(*collection);
    return collectionJSON(*collection, *document);
}

JSONValue duplicateCollection(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto collection = resolveCollection(arguments, *document);
    const auto name = nonEmptyString(arguments, "name");
    const auto copy = document->duplicateCollection(*collection);
    if (name)
        copy->name.set(document->uniqueCollectionName(*name));
    return collectionJSON(*copy, *document);
}

JSONValue mergeCollections(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto named = [&](std::string_view key) {
        const JSONValue* value = arguments.member(key);
        return resolveCollection(JSONValue::object({ { "collection_id", value ? *value : JSONValue() } }), *document);
    };
    const auto source = named("source_collection_id");
    const auto target = named("target_collection_id");
    const auto plan = document->planMerge(*source, *target);
    if (!plan)
        throw MCPToolError("Source and target are the same collection.");

    JSONValue report = JSONValue::object({
        { "summary", plan->summary() },
        { "new_modes", JSONValue::Array(plan->modeNames.begin(), plan->modeNames.end()) },
        { "unmatched_fields", JSONValue::Array(plan->unmatchedFields.begin(), plan->unmatchedFields.end()) },
        { "source_rows", plan->sourceRowCount },
        { "target_rows", plan->targetRowCount },
    });
    const JSONValue* dryRun = arguments.member("dry_run");
    if (dryRun && dryRun->ifBool() && *dryRun->ifBool()) {
        report.set("dry_run", true);
        return report;
    }
    document->applyMerge(*plan);
    report.set("collection", collectionJSON(*target, *document));
    return report;
}

JSONValue deleteCollection(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto collection = resolveCollection(arguments, *document);
    const UUID id = collection->id;
    std::int64_t linkedLayers = 0;
    for (const auto& scene : document->scenes.get()) {
        for (const SceneLayer& layer : scene->layers()) {
            if (const auto link = layer.link(); link && link->collectionID == id)
                ++linkedLayers;
        }
    }
    document->deleteCollection(id);
    return JSONValue::object({ { "deleted", id.toString() }, { "layers_now_unlinked", linkedLayers } });
}

} // namespace tolvo::MCPTools
