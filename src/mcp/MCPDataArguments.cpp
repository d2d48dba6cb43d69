#include "mcp/MCPDataArguments.h"

#include "mcp/MCPDataResolvers.h"
#include "mcp/MCPImagePath.h"
#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "model/MockupDocument.h"

#include <map>
#include <unordered_map>

namespace tolvo::MCPTools {

DataField parseFieldSpec(const JSONValue& spec)
{
    const auto name = nonEmptyString(spec, "name");
    if (!name)
        throw MCPToolError("Each field needs a name.");
    const auto type = fieldTypeArgument(spec, "type");
    if (!type)
        throw MCPToolError("Field " + *name + " needs a type: text, longText or image.");
    const JSONValue* localized = spec.member("localized");
    const bool* flag = localized ? localized->ifBool() : nullptr;
    return DataField { UUID(), *name, *type, flag ? *flag : *type != DataFieldType::image };
}

PendingValue parseValue(const JSONValue& value, const DataField& field, std::size_t rowNumber)
{
    const std::string where = "Row " + std::to_string(rowNumber) + ", " + field.name;
    if (field.type != DataFieldType::image) {
        if (value.isNull())
            return { std::string() };
        if (const std::string* text = value.ifString())
            return { *text };
        throw MCPToolError(where + ": give a string, or null to clear it.");
    }
    if (value.isNull())
        return { PendingValue::Image {} };
    if (!value.isString())
        throw MCPToolError(where + ": give an absolute image path, or null to clear it.");
    const std::string path = *absolutePath(JSONValue::object({ { "path", value } }), "path");
    std::optional<ImageAsset> image = loadImagePath(path);
    if (!image)
        throw MCPToolError(where + ": there's no file at " + path + ".");
    return { PendingValue::Image { std::move(*image) } };
}

namespace {

// Resolves each key of "values" once per call: rows of one call name the same fields again.
class FieldLookup {
public:
    explicit FieldLookup(const DataCollection& collection) : m_collection(collection) {}

    const DataField& operator()(const std::string& key)
    {
        auto found = m_fields.find(key);
        if (found == m_fields.end()) {
            const JSONValue name(key);
            found = m_fields.emplace(key, findField(&name, m_collection)).first;
        }
        return found->second;
    }

private:
    const DataCollection& m_collection;
    std::unordered_map<std::string, DataField> m_fields;
};

PendingRow parseRowWith(std::size_t index, const JSONValue& entry, const DataCollection& collection, FieldLookup& fields)
{
    const std::size_t number = index + 1;
    if (!entry.isObject())
        throw MCPToolError("Row " + std::to_string(number) + " must be an object.");
    PendingRow row;
    if (const JSONValue* id = argument(entry, "row_id"))
        row.rowID = findRow(id, collection);
    if (const JSONValue* after = argument(entry, "after_row_id"))
        row.after = findRow(after, collection);
    const JSONValue* values = argument(entry, "values");
    if (!values)
        return row;
    const JSONValue::Object* members = values->ifObject();
    if (!members)
        throw MCPToolError("Row " + std::to_string(number) + ": values must be an object keyed by field name.");
    row.values.reserve(members->size());
    for (const auto& [key, value] : *members) {
        const DataField& field = fields(key);
        row.values.emplace_back(field.id, parseValue(value, field, number));
    }
    return row;
}

} // namespace

PendingRow parseRow(std::size_t index, const JSONValue& entry, const DataCollection& collection)
{
    FieldLookup fields(collection);
    return parseRowWith(index, entry, collection, fields);
}

std::vector<PendingRow> parsePendingRows(const JSONValue* rows, const DataCollection& collection)
{
    const JSONValue::Array* entries = rows ? rows->ifArray() : nullptr;
    if (!entries || entries->empty())
        throw MCPToolError("rows must list at least one row.");
    FieldLookup fields(collection);
    std::vector<PendingRow> parsed;
    parsed.reserve(entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i)
        parsed.push_back(parseRowWith(i, (*entries)[i], collection, fields));
    return parsed;
}

std::vector<UUID> writePendingRows(const std::vector<PendingRow>& rows, DataCollection& collection,
    MockupDocument& document, std::optional<UUID> modeID)
{
    std::unordered_map<UUID, UUID> lastInsertedAfter;
    std::vector<UUID> written;
    written.reserve(rows.size());
    for (const PendingRow& pending : rows) {
        UUID target;
        if (pending.rowID) {
            target = *pending.rowID;
        } else {
            std::optional<UUID> after = pending.after;
            if (after) {
                if (const auto last = lastInsertedAfter.find(*after); last != lastInsertedAfter.end())
                    after = last->second;
            }
            collection.insertRow(DataRow { target, {} }, after);
            if (pending.after)
                lastInsertedAfter.insert_or_assign(*pending.after, target);
        }
        for (const auto& [fieldID, value] : pending.values) {
            if (const std::string* text = std::get_if<std::string>(&value.value)) {
                collection.setValue(DataValue::text(*text), target, fieldID, modeID);
                continue;
            }
            const auto& image = std::get<PendingValue::Image>(value.value);
            if (image.asset)
                document.addAsset(*image.asset);
            collection.setValue(DataValue::image(image.asset ? std::optional(image.asset->id) : std::nullopt), target, fieldID, modeID);
        }
        written.push_back(target);
    }
    return written;
}

std::vector<UUID> parseRows(const JSONValue* rows, DataCollection& collection, MockupDocument& document,
    std::optional<UUID> modeID)
{
    return writePendingRows(parsePendingRows(rows, collection), collection, document, modeID);
}

} // namespace tolvo::MCPTools
