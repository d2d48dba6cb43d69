#pragma once

#include "platform/uuid/UUID.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tolvo {

class DataCollection;
class MockupDocument;

// What the collection table does to rows and cells, over the model's operations.

// The row a new row goes after: the selected row when exactly one is selected.
std::optional<UUID> addRowAnchor(const std::unordered_set<UUID>& selectedRowIDs);
// Inserts an empty row after the anchor (at the end without one) and selects it alone.
UUID addCollectionRow(MockupDocument& document, DataCollection& collection);
// Inserts a copy of the row right after it and selects the copy; nothing for an unknown row.
void duplicateCollectionRow(MockupDocument& document, DataCollection& collection, const UUID& rowID);
// Removes the rows, takes them out of the selection and lets go of images no cell uses any more.
void deleteCollectionRows(MockupDocument& document, DataCollection& collection, const std::unordered_set<UUID>& rowIDs);

// The rows a context menu over `clicked` applies to: the whole selection when the row is part of
// it, else the row alone.
std::unordered_set<UUID> rowMenuTargets(const UUID& clicked, const std::unordered_set<UUID>& selectedRowIDs);

// The dropped strings that are ids of rows of this collection, in the order dropped, each once.
std::vector<UUID> droppedRowIDs(const DataCollection& collection, const std::vector<std::string>& strings);
// Moves the dropped rows into the gap (0 is before the first row) and selects them; false, and
// nothing changed, when no string names a row of this collection.
bool dropCollectionRows(MockupDocument& document, DataCollection& collection, std::size_t gap, const std::vector<std::string>& strings);

// The outcome of reading an image file into a cell.
struct CellImageImport {
    enum class Outcome {
        imported,
        // The collection, the row or the image field is gone (the document changed while the
        // file dialog was open): nothing was read or changed.
        skipped,
        // The file is unreadable or no image: `message` says so, naming the file (a long name cut
        // in the middle).
        failed,
    };
    Outcome outcome = Outcome::skipped;
    std::string message;
};

// Reads the file into the cell for the active mode, looking the collection, the row and the
// field up first: only an existing image field takes an image.
CellImageImport importImageIntoCell(MockupDocument& document, const UUID& collectionID, const UUID& rowID, const UUID& fieldID,
    const std::string& path);
// Empties the image cell for the active mode and lets go of images no cell uses any more.
void clearCellImage(MockupDocument& document, DataCollection& collection, const UUID& rowID, const UUID& fieldID);

} // namespace tolvo
