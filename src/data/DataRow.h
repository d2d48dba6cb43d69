#pragma once

#include "data/DataValue.h"
#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <map>

namespace tolvo {

// One row of a collection: per field id, the values per mode id. A missing field entry, a
// missing mode entry and an empty value all read as the empty value of the field's type.
struct DataRow {
    using ModeValues = std::map<UUID, DataValue>;

    UUID id;
    std::map<UUID, ModeValues> values;

    friend bool operator==(const DataRow&, const DataRow&) = default;
};

namespace coding {
// "values" is an array alternating field ids and per-mode arrays, which alternate mode ids and
// value objects.
template <>
struct Coder<DataRow> {
    static Json encode(const DataRow& row);
    static DataRow decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
