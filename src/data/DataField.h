#pragma once

#include "platform/coding/Coding.h"
#include "platform/coding/EnumNames.h"
#include "platform/uuid/UUID.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// What a column holds; stored by its case name.
enum class DataFieldType { text, longText, image };

template <>
struct EnumNaming<DataFieldType> {
    static constexpr EnumNames<DataFieldType, 3> names { "DataFieldType", { {
        { DataFieldType::text, "text" },
        { DataFieldType::longText, "longText" },
        { DataFieldType::image, "image" },
    } } };
};

// The localized display title.
std::string title(DataFieldType type);
// Whether values survive a change between the two types: the two text kinds keep each other's.
bool isCompatible(DataFieldType a, DataFieldType b);

// A column of a collection. A localized one keeps a value per mode, a shared one one value for all.
struct DataField {
    UUID id;
    std::string name;
    DataFieldType type = DataFieldType::text;
    bool isLocalized = true;

    friend bool operator==(const DataField&, const DataField&) = default;
};

namespace coding {
template <>
struct Coder<DataField> {
    static Json encode(const DataField& field);
    static DataField decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::DataField> {
    std::size_t operator()(const tolvo::DataField& field) const noexcept;
};
