#include "mcp/tools/CollectionUpdateTool.h"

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

#include <algorithm>
#include <unordered_set>

namespace tolvo::MCPTools {

namespace {

struct AddedMode {
    UUID id;
    std::string name;
    std::optional<UUID> copyFrom;
};

// Everything a call will do, read and checked before the first change.
struct CollectionUpdate {
    std::optional<std::string> name;
    std::vector<DataField> addedFields;
    std::vector<std::pair<UUID, std::string>> renamedFields;
    std::vector<UUID> removedFields;
    std::vector<std::pair<UUID, bool>> localizedFields;
    std::vector<AddedMode> addedModes;
    std::vector<std::pair<UUID, std::string>> renamedModes;
    std::vector<UUID> removedModes;
    std::optional<UUID> baseMode;
    std::optional<UUID> activeMode;
};

const JSONValue* memberOf(const JSONValue& element, std::string_view key)
{
    return element.isObject() ? element.member(key) : nullptr;
}

JSONValue arrayOf(JSONValue items)
{
    return JSONValue::object({ { "type", "array" }, { "items", std::move(items) } });
}

// The "name" of a list element; `missing` when there is no string name.
std::string elementName(const JSONValue& element, const std::string& missing)
{
    const auto name = nonEmptyString(element, "name");
    if (!name)
        throw MCPToolError(missing);
    return *name;
}

// "base_mode" and "active_mode" name modes as they will be after this call's additions,
// renamings and removals. They are resolved on a scratch copy of the modes given the same
// edits, so a bad name fails before anything changes.
void resolveFinalModes(const JSONValue& arguments, const DocumentModes& current, CollectionUpdate& update)
{
    const JSONValue* base = arguments.member("base_mode");
    const JSONValue* active = arguments.member("active_mode");
    if (!base && !active)
        return;
    DocumentModes planned;
    planned.restore(current.modes.get(), current.activeModeID.get());
    for (const AddedMode& mode : update.addedModes)
        planned.addMode(mode.name, mode.id);
    for (const auto& [id, name] : update.renamedModes)
        planned.renameMode(id, name);
    for (const UUID& id : update.removedModes)
        planned.removeMode(id);
    if (base)
        update.baseMode = findMode(base, planned).id;
    if (active)
        update.activeMode = findMode(active, planned).id;
}

CollectionUpdate readUpdate(const JSONValue& arguments, const DataCollection& collection)
{
    CollectionUpdate update;
    update.name = nonEmptyString(arguments, "name");
    for (const JSONValue& spec : listArgument(arguments, "add_fields"))
        update.addedFields.push_back(parseFieldSpec(spec));
    for (const JSONValue& element : listArgument(arguments, "rename_fields")) {
        const DataField field = findField(memberOf(element, "field"), collection);
        update.renamedFields.emplace_back(field.id, elementName(element, "Each renamed field needs a name."));
    }
    for (const JSONValue& element : listArgument(arguments, "remove_fields"))
        update.removedFields.push_back(findField(&element, collection).id);
    for (const JSONValue& element : listArgument(arguments, "localize_fields")) {
        const DataField field = findField(memberOf(element, "field"), collection);
        const JSONValue* flag = memberOf(element, "localized");
        if (!flag || !flag->isBool())
            throw MCPToolError("Each localize_fields entry needs localized: true or false.");
        update.localizedFields.emplace_back(field.id, *flag->ifBool());
    }
    for (const JSONValue& element : listArgument(arguments, "add_modes")) {
        const JSONValue* name = memberOf(element, "name");
        if (!name || !name->isString())
            throw MCPToolError("Each added mode needs a name.");
        AddedMode mode { UUID(), *nonEmptyString(element, "name"), std::nullopt };
        if (const JSONValue* source = argument(element, "copy_from"))
            mode.copyFrom = findMode(source, collection).id;
        update.addedModes.push_back(std::move(mode));
    }
    for (const JSONValue& element : listArgument(arguments, "rename_modes")) {
        const DataMode mode = findMode(memberOf(element, "mode"), collection);
        update.renamedModes.emplace_back(mode.id, elementName(element, "Each renamed mode needs a name."));
    }
    std::unordered_set<UUID> distinctRemovals;
    for (const JSONValue& element : listArgument(arguments, "remove_modes")) {
        const UUID id = findMode(&element, collection).id;
        if (distinctRemovals.insert(id).second)
            update.removedModes.push_back(id);
    }
    const DocumentModes& modes = *collection.modeSet.get();
    if (distinctRemovals.size() >= modes.modes.get().size() + update.addedModes.size())
        throw MCPToolError("A document keeps at least one mode; remove_modes would remove them all.");
    resolveFinalModes(arguments, modes, update);
    return update;
}

void applyUpdate(const CollectionUpdate& update, DataCollection& collection, MockupDocument& document)
{
    if (update.name && *update.name != collection.name.get())
        collection.name.set(document.uniqueCollectionName(*update.name));
    for (const auto& [id, name] : update.renamedFields)
        collection.renameField(id, name);
    for (const UUID& id : update.removedFields)
        collection.removeField(id);
    for (const DataField& spec : update.addedFields) {
        DataField field { UUID(), collection.uniqueFieldName(spec.name), spec.type, spec.isLocalized };
        collection.fields.mutate([&](auto& list) { list.push_back(std::move(field)); });
    }
    for (const auto& [id, localized] : update.localizedFields)
        collection.setFieldLocalized(localized, id);
    for (const AddedMode& mode : update.addedModes)
        document.addMode(mode.name, mode.copyFrom, mode.id);
    for (const auto& [id, name] : update.renamedModes)
        document.modes->renameMode(id, name);
    for (const UUID& id : update.removedModes)
        document.removeMode(id);
    if (update.baseMode && document.modes->baseMode().id != *update.baseMode)
        document.moveMode(*update.baseMode, 0);
    if (update.activeMode) {
        document.modes->selectMode(*update.activeMode);
        document.applyActiveMode();
    }
    const bool dropsValues = !update.removedFields.empty() || !update.removedModes.empty()
        || std::any_of(update.localizedFields.begin(), update.localizedFields.end(), [](const auto& entry) { return !entry.second; });
    if (dropsValues)
        document.pruneAssets();
}

} // namespace

const MCPTool& updateCollectionTool()
{
    static const MCPTool tool = MCPTool::returningJSON("update_collection",
        "Renames a collection; adds, renames or removes its fields; and manages the document's modes (e.g. languages), "
        "which every collection shares. Renaming keeps links working (they use ids); removing a field empties layers "
        "linked to it. add_modes adds a mode empty (its cells show the default mode's values until written) or as a "
        "copy of copy_from. active_mode switches what every linked layer and every scene shows. base_mode makes a mode "
        "the default (the one the layout is designed in; empty cells in other modes fall back to it); layers customized "
        "for it become the originals. localize_fields sets whether a field has a value per mode (false: one value for "
        "every mode, keeping the base mode's and dropping the rest). Changes apply in this order: fields, modes, base, active.",
        objectSchema({
            { "document_id", documentIDProperty() },
            { "collection_id", stringProperty("Collection id, from get_document.") },
            { "name", JSONValue::object({ { "type", "string" } }) },
            { "add_fields", arrayOf(fieldSchema()) },
            { "rename_fields", arrayOf(objectSchema({ { "field", fieldProperty() }, { "name", JSONValue::object({ { "type", "string" } }) } }, { "field", "name" })) },
            { "remove_fields", arrayOf(fieldProperty()) },
            { "localize_fields", arrayOf(objectSchema({ { "field", fieldProperty() }, { "localized", JSONValue::object({ { "type", "boolean" } }) } }, { "field", "localized" })) },
            { "add_modes", arrayOf(objectSchema({ { "name", JSONValue::object({ { "type", "string" } }) }, { "copy_from", modeProperty() } }, { "name" })) },
            { "rename_modes", arrayOf(objectSchema({ { "mode", modeProperty() }, { "name", JSONValue::object({ { "type", "string" } }) } }, { "mode", "name" })) },
            { "remove_modes", JSONValue::object({
                { "type", "array" },
                { "items", modeProperty() },
                { "description", "Deletes the modes, their values in every collection and their customized layers; the last mode can't be removed." },
            }) },
            { "base_mode", modeProperty() },
            { "active_mode", modeProperty() },
        }, { "collection_id" }),
        updateCollection);
    return tool;
}

JSONValue updateCollection(const JSONValue& arguments)
{
    const auto document = resolveDocument(arguments);
    const auto collection = resolveCollection(arguments, *document);
    applyUpdate(readUpdate(arguments, *collection), *collection, *document);
    return collectionJSON(*collection, *document);
}

} // namespace tolvo::MCPTools
