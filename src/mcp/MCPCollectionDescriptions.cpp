#include "mcp/MCPCollectionDescriptions.h"

#include "model/MockupDocument.h"
#include "platform/coding/EnumNames.h"

namespace tolvo::MCPTools {

namespace {

// A text cell as its text; an image cell as the file name of the project's image, or null.
JSONValue cellJSON(const DataValue& value, const MockupDocument& document)
{
    if (const std::string* text = value.asText())
        return *text;
    if (const auto image = document.asset(value.imageID()))
        return image->name;
    return nullptr;
}

} // namespace

JSONValue rowJSON(const DataRow& row, const DataCollection& collection, bool severalModes, const MockupDocument& document)
{
    const DocumentModes& modes = *collection.modeSet.get();
    JSONValue::Object values;
    for (const DataField& field : collection.fields.get()) {
        if (severalModes && field.isLocalized) {
            JSONValue::Object perMode;
            for (const DataMode& mode : modes.modes.get())
                perMode.try_emplace(mode.name, cellJSON(collection.value(row.id, field.id, mode.id), document));
            values.insert_or_assign(field.name, std::move(perMode));
            continue;
        }
        DataValue value = collection.value(row.id, field.id);
        if (value.isEmpty())
            value = collection.value(row.id, field.id, modes.baseMode().id);
        values.insert_or_assign(field.name, cellJSON(value, document));
    }
    return JSONValue::object({
        { "id", row.id.toString() },
        { "label", collection.rowTitle(row.id) },
        { "values", std::move(values) },
    });
}

JSONValue collectionJSON(const DataCollection& collection, const MockupDocument& document)
{
    const DocumentModes& modes = *collection.modeSet.get();
    const bool severalModes = modes.modes.get().size() > 1;
    JSONValue::Array rows;
    for (const DataRow& row : collection.rows.get())
        rows.push_back(rowJSON(row, collection, severalModes, document));
    JSONValue::Array modeNames;
    for (const DataMode& mode : modes.modes.get())
        modeNames.emplace_back(mode.name);
    JSONValue::Array fields;
    for (const DataField& field : collection.fields.get()) {
        fields.push_back(JSONValue::object({
            { "id", field.id.toString() },
            { "localized", field.isLocalized },
            { "name", field.name },
            { "type", std::string(toString(field.type)) },
        }));
    }
    return JSONValue::object({
        { "active_mode", modes.activeMode().name },
        { "fields", std::move(fields) },
        { "id", collection.id.toString() },
        { "modes", std::move(modeNames) },
        { "name", collection.name.get() },
        { "rows", std::move(rows) },
    });
}

} // namespace tolvo::MCPTools
