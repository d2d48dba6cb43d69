#pragma once

#include "data/DataLink.h"

#include <optional>
#include <string>

namespace tolvo {

class DataCollection;
class MockupDocument;
class MockupScene;
struct DataField;

// What the link picker's first two columns show as selected.
struct DataLinkPickerSelection {
    std::optional<UUID> collectionID;
    std::optional<UUID> rowID;

    friend bool operator==(const DataLinkPickerSelection&, const DataLinkPickerSelection&) = default;
};

// The row a collection opens on: the scene's row when the scene follows a row of it that exists,
// else its first row; none without rows.
std::optional<UUID> dataLinkDefaultRow(const MockupScene& scene, const DataCollection& collection);

// Where the picker opens: the current link's collection and row (its row gone: the default row),
// else the scene's row-link collection, else the first collection.
DataLinkPickerSelection dataLinkInitialSelection(const MockupDocument& document, const MockupScene& scene,
    const std::optional<DataLink>& current);

// The selected collection and row, only while both exist: a row that went counts as none.
struct DataLinkPickerTarget {
    const DataCollection* collection = nullptr;
    std::optional<UUID> rowID;
};
DataLinkPickerTarget dataLinkPickerTarget(const MockupDocument& document, const DataLinkPickerSelection& selection);

// True for the row the scene follows, in the collection its row link names.
bool isSceneRow(const MockupScene& scene, const UUID& collectionID, const UUID& rowID);

// A field's preview: the first non-empty line of its text in the active mode (the default mode's
// standing in for an empty cell), "Empty"; an image's asset name, "No image".
std::string dataLinkValuePreview(const MockupDocument& document, const DataCollection& collection, const UUID& rowID,
    const DataField& field);

// The link a click on a field builds: following the scene's row when the row is the scene's row.
DataLink dataLinkPick(const MockupScene& scene, const UUID& collectionID, const UUID& rowID, const UUID& fieldID);

// The text under the columns.
std::string dataLinkPickerHint(const MockupDocument& document, const MockupScene& scene, const DataLinkPickerSelection& selection);

} // namespace tolvo
