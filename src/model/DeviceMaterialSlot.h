#pragma once

#include "model/DeviceAppearance.h"
#include "model/DeviceSurface.h"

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

inline constexpr std::array<DeviceMaterialSlot, deviceMaterialSlotCount> allDeviceMaterialSlots {
    DeviceMaterialSlot::frame, DeviceMaterialSlot::antennaBand, DeviceMaterialSlot::backGlass,
    DeviceMaterialSlot::logo, DeviceMaterialSlot::frontGlass, DeviceMaterialSlot::screen,
    DeviceMaterialSlot::lensRing, DeviceMaterialSlot::polished, DeviceMaterialSlot::bezel,
    DeviceMaterialSlot::lensGlass, DeviceMaterialSlot::sensor, DeviceMaterialSlot::flash,
    DeviceMaterialSlot::cameraControl, DeviceMaterialSlot::port, DeviceMaterialSlot::screw,
    DeviceMaterialSlot::coverGlass,
};

std::string_view toString(DeviceMaterialSlot slot);
std::optional<DeviceMaterialSlot> deviceMaterialSlotFromString(std::string_view text);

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
