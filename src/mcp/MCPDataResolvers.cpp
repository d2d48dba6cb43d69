#include "mcp/MCPDataResolvers.h"

#include "mcp/MCPToolArguments.h"
#include "mcp/MCPToolError.h"
#include "model/MockupDocument.h"
#include "platform/coding/EnumNames.h"

#include <QString>

namespace tolvo::MCPTools {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto qa = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const auto qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    return qa.compare(qb, Qt::CaseInsensitive) == 0;
}

std::shared_ptr<DataCollection> resolveCollection(const JSONValue& arguments, const MockupDocument& document)
{
    const auto text = stringArgument(arguments, "collection_id");
    if (!text)
        throw MCPToolError("Give collection_id; get_document lists the collections.");
    const MockupDocument::CollectionList& list = document.collections.get();
    for (const auto& collection : list) {
        if (equalIgnoringCase(collection->id.toString(), *text))
            return collection;
    }
    for (const auto& collection : list) {
        if (equalIgnoringCase(collection->name.get(), *text))
            return collection;
    }
    throw MCPToolError("No collection has id or name " + *text + ". get_document lists the collections.");
}

std::string describeFields(const DataCollection& collection)
{
    std::string text;
    for (const DataField& field : collection.fields.get()) {
        if (!text.empty())
            text += ", ";
        text += field.name + " (" + std::string(toString(field.type)) + ")";
    }
    return text;
}

DataField findField(const JSONValue* value, const DataCollection& collection)
{
    const std::string* text = value ? value->ifString() : nullptr;
    if (!text)
        throw MCPToolError("Give a field name or id. " + collection.name.get() + " has: " + describeFields(collection) + ".");
    const std::vector<DataField>& fields = collection.fields.get();
    for (const DataField& field : fields) {
        if (equalIgnoringCase(field.id.toString(), *text))
            return field;
    }
    for (const DataField& field : fields) {
        if (equalIgnoringCase(field.name, *text))
            return field;
    }
    throw MCPToolError(collection.name.get() + " has no field " + *text + ". Its fields: " + describeFields(collection) + ".");
}

DataMode findMode(const JSONValue* value, const DataCollection& collection)
{
    return findMode(value, *collection.modeSet.get());
}

DataMode findMode(const JSONValue* value, const DocumentModes& modeSet)
{
    const std::vector<DataMode>& modes = modeSet.modes.get();
    std::string names;
    for (const DataMode& mode : modes)
        names += (names.empty() ? "" : ", ") + mode.name;
    const std::string* text = value ? value->ifString() : nullptr;
    if (!text)
        throw MCPToolError("Give a mode name or id. The document has: " + names + ".");
    for (const DataMode& mode : modes) {
        if (equalIgnoringCase(mode.id.toString(), *text))
            return mode;
    }
    for (const DataMode& mode : modes) {
        if (equalIgnoringCase(mode.name, *text))
            return mode;
    }
    throw MCPToolError("The document has no mode " + *text + ". Its modes: " + names + ".");
}

UUID findRow(const JSONValue* value, const DataCollection& collection)
{
    const std::string* text = value ? value->ifString() : nullptr;
    if (text) {
        if (const auto id = UUID::fromString(*text); id && collection.hasRow(*id))
            return *id;
    }
    throw MCPToolError(collection.name.get() + " has no row " + (text ? *text : std::string("that isn't a string"))
        + ". get_collection lists its rows.");
}

JSONValue::Array listArgument(const JSONValue& arguments, std::string_view key)
{
    const JSONValue* value = argument(arguments, key);
    if (!value)
        return {};
    if (const JSONValue::Array* list = value->ifArray())
        return *list;
    throw MCPToolError(std::string(key) + " must be a list.");
}

} // namespace tolvo::MCPTools
