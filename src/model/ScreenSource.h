#pragma once

#include "platform/coding/EnumNames.h"

namespace tolvo {

// What a device's screen shows: nothing (the wallpaper), its screenshot, or a linked cell's image.
// Stored by raw value.
enum class ScreenSource { wallpaper, screenshot, linked };

template <>
struct EnumNaming<ScreenSource> {
    static constexpr EnumNames<ScreenSource, 3> names { "ScreenSource", { {
        { ScreenSource::wallpaper, "wallpaper" },
        { ScreenSource::screenshot, "screenshot" },
        { ScreenSource::linked, "linked" },
    } } };
};

} // namespace tolvo
