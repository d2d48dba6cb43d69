#pragma once

#include "platform/coding/Coding.h"
#include "platform/uuid/UUID.h"

#include <string>

namespace tolvo {

// A project-wide variant of the content, usually a language.
struct DataMode {
    UUID id;
    std::string name;

    // The name of the first mode of a new project: the locale's language code in upper case.
    static std::string defaultName();

    friend bool operator==(const DataMode&, const DataMode&) = default;
};

namespace coding {
template <>
struct Coder<DataMode> {
    static Json encode(const DataMode& mode);
    static DataMode decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::DataMode> {
    std::size_t operator()(const tolvo::DataMode& mode) const noexcept;
};
