#pragma once

#include "data/DataField.h"
#include "data/DataMode.h"
#include "data/DataRow.h"
#include "data/DataValue.h"
#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvo {

// A data collection as saved. Files of the per-collection layout also carry the collection's
// own modes and active mode; current files never do.
struct CollectionRecord {
    UUID id;
    std::string name;
    std::optional<std::vector<DataMode>> modes;
    std::optional<UUID> activeModeID;
    std::vector<DataField> fields;
    std::vector<DataRow> rows;

    friend bool operator==(const CollectionRecord&, const CollectionRecord&) = default;
};

// A row of the earliest layout: one value per field, without modes. Only ever read.
struct LegacyDataRow {
    UUID id;
    std::map<UUID, DataValue> values;

    friend bool operator==(const LegacyDataRow&, const LegacyDataRow&) = default;
};

namespace coding {
// Reading turns rows of the earliest layout into rows of one new "Default" mode, but only for a
// collection without modes of its own.
template <>
struct Coder<CollectionRecord> {
    static Json encode(const CollectionRecord& record);
    static CollectionRecord decode(const Decoder& d);
};
template <>
struct Coder<LegacyDataRow> {
    static LegacyDataRow decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
