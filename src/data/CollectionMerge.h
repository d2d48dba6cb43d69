#pragma once

#include "platform/uuid/UUID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tolvo {

class DataCollection;
class DataValue;
class MockupDocument;

// What merging one collection (the source) into another (the target) as a mode will do: the
// source's rows go into the target's rows by position, its values into the mode named after it,
// and what was linked to the source follows to the target. Made by `MockupDocument::planMerge`,
// carried out by `MockupDocument::applyMerge`; it changes nothing by itself.
struct CollectionMerge {
    // Source field id to target field id, in the source's field order. Two source fields may
    // lead to the same target field; the later one's values then win.
    using FieldMap = std::vector<std::pair<UUID, UUID>>;

    UUID sourceID;
    UUID targetID;
    // The modes that receive the source's base-mode values; the planner puts the source's name.
    std::vector<std::string> modeNames;
    FieldMap fieldMap;
    // Target field names paired by name rather than by id, as the target spells them.
    std::vector<std::string> fieldsMatchedByName;
    // Source field names without a partner, which are not merged.
    std::vector<std::string> unmatchedFields;
    // Shared target fields that must become localized before the values are copied.
    std::vector<UUID> fieldsToLocalize;
    std::int64_t sourceRowCount = 0;
    std::int64_t targetRowCount = 0;
    // Layers and scenes linked to the source.
    std::int64_t layerCount = 0;
    std::int64_t sceneCount = 0;

    std::optional<UUID> targetField(const UUID& sourceFieldID) const;
    // A few localized sentences that tell what the merge will do, its counts in plain digits (as
    // the assistant reads them).
    std::string summary() const;
    // The same sentences as the window shows them, the counts grouped as it groups them.
    std::string shownSummary() const;
};

// The layers (as each scene shows them) and the scenes of the document linked to a collection.
struct CollectionLinkCount {
    std::int64_t layers = 0;
    std::int64_t scenes = 0;
};
CollectionLinkCount countLinks(const MockupDocument& document, const UUID& collectionID);

// What a collection shows in a cell: its value in the active mode, else in its first mode.
DataValue shownValue(const DataCollection& collection, const UUID& rowID, const UUID& fieldID);

} // namespace tolvo
