#include "mcp/MCPDataSchema.h"

#include "mcp/MCPToolSchema.h"

namespace tolvo::MCPTools {

JSONValue fieldSchema()
{
    return objectSchema({
        { "name", JSONValue::object({ { "type", "string" } }) },
        { "type", JSONValue::object({ { "type", "string" }, { "enum", JSONValue::array({ "text", "longText", "image" }) } }) },
        { "localized", JSONValue::object({ { "type", "boolean" }, { "description", "A value per mode. Default: true for text, false for images." } }) },
    }, { "name", "type" });
}

JSONValue rowsSchema()
{
    return JSONValue::object({
        { "type", "array" },
        { "description", "Rows to add or update, in order." },
        { "items", objectSchema({
            { "row_id", stringProperty("Update this row; add a new one when left out.") },
            { "after_row_id", stringProperty("Add the new row after this one; at the end when left out.") },
            { "values", JSONValue::object({
                { "type", "object" },
                { "description", "Field name (or id) → string for text fields; absolute image path or null for image fields." },
                { "additionalProperties", JSONValue::object({ { "type", JSONValue::array({ "string", "null" }) } }) },
            }) },
        }) },
    });
}

const JSONValue& fieldProperty()
{
    static const JSONValue property = stringProperty("Field name or id.");
    return property;
}

const JSONValue& modeProperty()
{
    static const JSONValue property = stringProperty("Mode name or id.");
    return property;
}

} // namespace tolvo::MCPTools
