#pragma once

// How the data tools write a collection and its rows for an assistant.

#include "mcp/JSONValue.h"

namespace tolvo {
class DataCollection;
class MockupDocument;
struct DataRow;
}

namespace tolvo::MCPTools {

// The collection with the document's modes, its fields and every row.
JSONValue collectionJSON(const DataCollection& collection, const MockupDocument& document);
// {"id", "label", "values"}: a localized field's values per mode when the document has several
// modes, else the active mode's value (the base mode's when that is empty).
JSONValue rowJSON(const DataRow& row, const DataCollection& collection, bool severalModes, const MockupDocument& document);

} // namespace tolvo::MCPTools
