#pragma once

// Turning the data tools' name-or-id arguments into collections, fields, modes and rows.
// Names and ids are compared without regard to letter case; the first match in document order wins.

#include "data/DataCollection.h"
#include "data/DataMode.h"
#include "mcp/JSONValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace tolvo {
class MockupDocument;
}

namespace tolvo::MCPTools {

// The collection that "collection_id" names, by id first, then by name.
std::shared_ptr<DataCollection> resolveCollection(const JSONValue& arguments, const MockupDocument& document);
// A field of the collection from a name or id value (null when missing).
DataField findField(const JSONValue* value, const DataCollection& collection);
// A mode of the document's modes, as they are now, from a name or id value (null when missing).
DataMode findMode(const JSONValue* value, const DataCollection& collection);
DataMode findMode(const JSONValue* value, const DocumentModes& modes);
// The id of the collection's row whose id the value holds.
UUID findRow(const JSONValue* value, const DataCollection& collection);
// "title (text), shot (image)": the fields for messages.
std::string describeFields(const DataCollection& collection);
// The array under `key`; empty when missing or null; "<key> must be a list." for another type.
JSONValue::Array listArgument(const JSONValue& arguments, std::string_view key);

// Both texts are equal when letter case is ignored.
bool equalIgnoringCase(std::string_view a, std::string_view b);

} // namespace tolvo::MCPTools
