#pragma once

#include "platform/coding/Coding.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// What a device's screen shows: nothing (the wallpaper), its screenshot, or a linked cell's image.
// Stored by raw value.
enum class ScreenSource { wallpaper, screenshot, linked };

inline constexpr std::array<ScreenSource, 3> allScreenSources { ScreenSource::wallpaper, ScreenSource::screenshot, ScreenSource::linked };

constexpr std::string_view toString(ScreenSource source)
{
    switch (source) {
    case ScreenSource::wallpaper: return "wallpaper";
    case ScreenSource::screenshot: return "screenshot";
    case ScreenSource::linked: return "linked";
    }
    return {};
}

constexpr std::optional<ScreenSource> screenSourceFromString(std::string_view text)
{
    for (ScreenSource source : allScreenSources) {
        if (toString(source) == text)
            return source;
    }
    return std::nullopt;
}

namespace coding {
template <>
struct Coder<ScreenSource> {
    static Json encode(ScreenSource source) { return std::string(toString(source)); }
    static ScreenSource decode(const Decoder& d) { return d.enumeration<ScreenSource>(screenSourceFromString, "ScreenSource"); }
};
} // namespace coding

} // namespace tolvo
