#include "mcp/MCPToolSchema.h"

namespace tolvo::MCPTools {

JSONValue objectSchema(JSONValue::Object properties, const std::vector<std::string>& required)
{
    JSONValue schema = JSONValue::object({ { "properties", std::move(properties) }, { "type", "object" } });
    if (!required.empty()) {
        JSONValue::Array names(required.begin(), required.end());
        schema.set("required", std::move(names));
    }
    return schema;
}

JSONValue stringProperty(const std::string& description)
{
    return JSONValue::object({ { "description", description }, { "type", "string" } });
}

JSONValue colorProperty(const std::string& description)
{
    return JSONValue::object({
        { "description", description + ", as #RRGGBB in sRGB." },
        { "pattern", "^#?[0-9A-Fa-f]{6}$" },
        { "type", "string" },
    });
}

JSONValue numberProperty(const std::string& description, float minimum, float maximum)
{
    return JSONValue::object({
        { "description", description },
        { "maximum", static_cast<double>(maximum) },
        { "minimum", static_cast<double>(minimum) },
        { "type", "number" },
    });
}

const JSONValue& documentIDProperty()
{
    static const JSONValue property = stringProperty("Project id from list_documents; the frontmost project when left out.");
    return property;
}

} // namespace tolvo::MCPTools
