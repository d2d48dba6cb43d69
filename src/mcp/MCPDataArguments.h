#pragma once

// Readers of the data tools' structured arguments: field specifications and rows. Rows are read
// and checked completely (image files included) before any of them is written, so a bad row
// leaves the collection and the project's images as they were.

#include "data/DataCollection.h"
#include "mcp/JSONValue.h"
#include "model/ImageAsset.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tolvo {
class MockupDocument;
}

namespace tolvo::MCPTools {

// One checked cell value: a text (empty clears the cell) or an image read but not yet added to
// the project (none clears the cell).
struct PendingValue {
    struct Image {
        std::optional<ImageAsset> asset;
    };
    std::variant<std::string, Image> value;
};

// One checked entry of "rows": the row to update, or where a new row goes, and its values in
// the order they are written.
struct PendingRow {
    std::optional<UUID> rowID;
    std::optional<UUID> after;
    std::vector<std::pair<UUID, PendingValue>> values;
};

// A field described as {"name", "type", "localized"}, made into a new field with a new id.
DataField parseFieldSpec(const JSONValue& spec);

// The value of "rows" checked against the collection: "rows must list at least one row." when
// it is not a non-empty array.
std::vector<PendingRow> parsePendingRows(const JSONValue* rows, const DataCollection& collection);
// Entry `index` (0-based) of "rows".
PendingRow parseRow(std::size_t index, const JSONValue& entry, const DataCollection& collection);
// A cell value for the field, in row `rowNumber` (1-based).
PendingValue parseValue(const JSONValue& value, const DataField& field, std::size_t rowNumber);

// Writes checked rows in order into the mode (the active mode when none); new rows after one
// same row keep their order. Images join the project. The ids of the rows, one per entry.
std::vector<UUID> writePendingRows(const std::vector<PendingRow>& rows, DataCollection& collection,
    MockupDocument& document, std::optional<UUID> modeID);

// Both steps: checks every row, then writes them.
std::vector<UUID> parseRows(const JSONValue* rows, DataCollection& collection, MockupDocument& document,
    std::optional<UUID> modeID);

} // namespace tolvo::MCPTools
