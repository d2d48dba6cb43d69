#pragma once

#include "model/ImageAsset.h"
#include "platform/uuid/UUID.h"

#include <optional>
#include <string>

namespace tolvo {

class DataCollection;
class MockupDocument;
struct DataField;

// What one cell of the collection table shows in the active mode.

// The cell's own text: the string of a text value, empty for anything else.
std::string cellText(const DataCollection& collection, const UUID& rowID, const DataField& field);
// The default mode's text, shown greyed in a cell that is empty in the active mode while the
// default mode's is not; none otherwise.
std::optional<std::string> cellPlaceholder(const DataCollection& collection, const UUID& rowID, const DataField& field);
// The image an image cell shows: the active mode's, or the default mode's while the active mode's
// cell is empty; none without an image or for an id the document does not hold.
std::optional<ImageAsset> cellImageAsset(const MockupDocument& document, const DataCollection& collection, const UUID& rowID,
    const DataField& field);
// The tooltip of an image cell that shows the default mode's image; none for one showing its own.
std::optional<std::string> imageCellTooltip(const DataCollection& collection, const UUID& rowID, const DataField& field);

} // namespace tolvo
