#pragma once

#include "model/DeviceAppearance.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// The factory colour finishes of the catalog's devices; stored by case name.
enum class DeviceFinish {
    burgundy,
    glacier,
    silver,
    black,
    skyBlue,
    cloudWhite,
    lightGold,
    spaceBlack,
    starWhite,
    nightSky,
    iPadSilver,
    iPadSpaceBlack,
};

inline constexpr std::array<DeviceFinish, 12> allDeviceFinishes {
    DeviceFinish::burgundy, DeviceFinish::glacier, DeviceFinish::silver, DeviceFinish::black,
    DeviceFinish::skyBlue, DeviceFinish::cloudWhite, DeviceFinish::lightGold, DeviceFinish::spaceBlack,
    DeviceFinish::starWhite, DeviceFinish::nightSky, DeviceFinish::iPadSilver, DeviceFinish::iPadSpaceBlack,
};

std::string_view toString(DeviceFinish finish);
std::optional<DeviceFinish> deviceFinishFromString(std::string_view text);

DeviceAppearance appearance(DeviceFinish finish);
// The localized name; the two tablet finishes share their names with phone finishes.
std::string displayName(DeviceFinish finish);

// The first finish whose colours equal `appearance` exactly; none for a custom colour.
std::optional<DeviceFinish> matching(const DeviceAppearance& appearance);

} // namespace tolvo
