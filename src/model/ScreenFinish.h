#pragma once

#include "platform/coding/EnumNames.h"

#include <string>

namespace tolvo {

// The treatment of a device's front glass; stored by raw value.
enum class ScreenFinish { plain, glossy, matte };

template <>
struct EnumNaming<ScreenFinish> {
    static constexpr EnumNames<ScreenFinish, 3> names { "ScreenFinish", { {
        { ScreenFinish::plain, "plain" },
        { ScreenFinish::glossy, "glossy" },
        { ScreenFinish::matte, "matte" },
    } } };
};

// The localized name: "None", "Glossy" or "Matte".
std::string displayName(ScreenFinish finish);


} // namespace tolvo
