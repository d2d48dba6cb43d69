#pragma once

#include "model/DeviceAppearance.h"
#include "platform/coding/EnumNames.h"

#include <optional>
#include <string>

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

template <>
struct EnumNaming<DeviceFinish> {
    static constexpr EnumNames<DeviceFinish, 12> names { "DeviceFinish", { {
        { DeviceFinish::burgundy, "burgundy" },
        { DeviceFinish::glacier, "glacier" },
        { DeviceFinish::silver, "silver" },
        { DeviceFinish::black, "black" },
        { DeviceFinish::skyBlue, "skyBlue" },
        { DeviceFinish::cloudWhite, "cloudWhite" },
        { DeviceFinish::lightGold, "lightGold" },
        { DeviceFinish::spaceBlack, "spaceBlack" },
        { DeviceFinish::starWhite, "starWhite" },
        { DeviceFinish::nightSky, "nightSky" },
        { DeviceFinish::iPadSilver, "iPadSilver" },
        { DeviceFinish::iPadSpaceBlack, "iPadSpaceBlack" },
    } } };
};

DeviceAppearance appearance(DeviceFinish finish);
// The localized name; the two tablet finishes share their names with phone finishes.
std::string displayName(DeviceFinish finish);

// The first finish whose colours equal `appearance` exactly; none for a custom colour.
std::optional<DeviceFinish> matching(const DeviceAppearance& appearance);

} // namespace tolvo
