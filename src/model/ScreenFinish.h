#pragma once

#include "platform/coding/Coding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// The treatment of a device's front glass; stored by raw value.
enum class ScreenFinish { plain, glossy, matte };

inline constexpr std::array<ScreenFinish, 3> allScreenFinishes { ScreenFinish::plain, ScreenFinish::glossy, ScreenFinish::matte };

std::string_view toString(ScreenFinish finish);
std::optional<ScreenFinish> screenFinishFromString(std::string_view text);
// The localized name: "None", "Glossy" or "Matte".
std::string displayName(ScreenFinish finish);

namespace coding {
template <>
struct Coder<ScreenFinish> {
    static Json encode(ScreenFinish finish) { return std::string(toString(finish)); }
    static ScreenFinish decode(const Decoder& d) { return d.enumeration<ScreenFinish>(screenFinishFromString, "ScreenFinish"); }
};
} // namespace coding

} // namespace tolvo
