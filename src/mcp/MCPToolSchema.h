#pragma once

// Builders of the JSON Schema fragments that tools put in their input schemas.

#include "mcp/JSONValue.h"

#include <string>
#include <vector>

namespace tolvo::MCPTools {

// {"properties": …, "required": […], "type": "object"}; "required" only when there are names.
JSONValue objectSchema(JSONValue::Object properties, const std::vector<std::string>& required = {});
// {"description": …, "type": "string"}
JSONValue stringProperty(const std::string& description);
// A string property holding "#RRGGBB"; the description gets ", as #RRGGBB in sRGB." appended.
JSONValue colorProperty(const std::string& description);
// {"description": …, "maximum": …, "minimum": …, "type": "number"}; the bounds are single
// precision, so 0.6 is written as the double it widens to.
JSONValue numberProperty(const std::string& description, float minimum, float maximum);
// The optional "document_id" every tool but "list_documents" takes.
const JSONValue& documentIDProperty();

} // namespace tolvo::MCPTools
