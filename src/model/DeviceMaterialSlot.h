#pragma once

#include "model/DeviceAppearance.h"
#include "model/DeviceSurface.h"
#include "platform/coding/EnumNames.h"

#include <array>
#include <optional>
#include <string_view>

namespace tolvo {

// The named parts of a device mesh. The case order is the order in which a device's parts are drawn;
// mesh files and GPU buffers name the parts by their case names.
enum class DeviceMaterialSlot {
    frame,
    antennaBand,
    backGlass,
    logo,
    frontGlass,
    screen,
    lensRing,
    polished,
    bezel,
    lensGlass,
    sensor,
    flash,
    cameraControl,
    port,
    screw,
    coverGlass,
};

inline constexpr std::size_t deviceMaterialSlotCount = 16;

template <>
struct EnumNaming<DeviceMaterialSlot> {
    static constexpr EnumNames<DeviceMaterialSlot, 16> names { "DeviceMaterialSlot", { {
        { DeviceMaterialSlot::frame, "frame" },
        { DeviceMaterialSlot::antennaBand, "antennaBand" },
        { DeviceMaterialSlot::backGlass, "backGlass" },
        { DeviceMaterialSlot::logo, "logo" },
        { DeviceMaterialSlot::frontGlass, "frontGlass" },
        { DeviceMaterialSlot::screen, "screen" },
        { DeviceMaterialSlot::lensRing, "lensRing" },
        { DeviceMaterialSlot::polished, "polished" },
        { DeviceMaterialSlot::bezel, "bezel" },
        { DeviceMaterialSlot::lensGlass, "lensGlass" },
        { DeviceMaterialSlot::sensor, "sensor" },
        { DeviceMaterialSlot::flash, "flash" },
        { DeviceMaterialSlot::cameraControl, "cameraControl" },
        { DeviceMaterialSlot::port, "port" },
        { DeviceMaterialSlot::screw, "screw" },
        { DeviceMaterialSlot::coverGlass, "coverGlass" },
    } } };
};

// How one mesh part is shaded. Colours are sRGB-encoded; the renderer linearises them.
struct SlotMaterial {
    // The numbers are what the shaders receive.
    enum class Kind { opaque = 0, screen = 1, lensGlass = 2, coverGlass = 3 };

    glm::vec3 color { 0.0f };
    float metallic = 0;
    float roughness = 0;
    Kind kind = Kind::opaque;

    friend bool operator==(const SlotMaterial&, const SlotMaterial&) = default;
};

// The material of a part for a device of the given colours and frame surface: the surface's
// override where it has one, else the base material.
SlotMaterial material(DeviceMaterialSlot slot, const DeviceAppearance& appearance, DeviceSurface surface);

SlotMaterial baseMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance);
std::optional<SlotMaterial> polishedTitaniumMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance);
std::optional<SlotMaterial> blastedAluminumMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance);

} // namespace tolvo
