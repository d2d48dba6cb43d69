#include "model/DeviceMaterialSlot.h"

#include <glm/common.hpp>

namespace tolvo {

namespace {

SlotMaterial opaque(glm::vec3 color, float metallic, float roughness)
{
    return { color, metallic, roughness, SlotMaterial::Kind::opaque };
}

glm::vec3 clamped(glm::vec3 color) { return glm::min(color, glm::vec3(1.0f)); }

} // namespace

SlotMaterial baseMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance)
{
    const glm::vec3 f = appearance.frameColor;
    const glm::vec3 b = appearance.backColor;
    using Kind = SlotMaterial::Kind;
    switch (slot) {
    case DeviceMaterialSlot::frame: return opaque(f, 0.6f, 0.45f);
    case DeviceMaterialSlot::antennaBand: return opaque(f * 0.86f, 0.35f, 0.5f);
    case DeviceMaterialSlot::backGlass: return opaque(b * 0.84f, 0, 0.62f);
    case DeviceMaterialSlot::logo: return opaque(b * 0.76f, 0.15f, 0.22f);
    case DeviceMaterialSlot::frontGlass: return opaque({ 0.012f, 0.012f, 0.014f }, 0, 0.05f);
    case DeviceMaterialSlot::screen: return { { 0, 0, 0 }, 0, 0.03f, Kind::screen };
    case DeviceMaterialSlot::lensRing: return opaque(f, 0.6f, 0.36f);
    case DeviceMaterialSlot::polished: return opaque(clamped(f * 0.75f + 0.25f), 1, 0.16f);
    case DeviceMaterialSlot::bezel: return opaque({ 0.018f, 0.018f, 0.02f }, 0, 0.22f);
    case DeviceMaterialSlot::lensGlass: return { { 0.02f, 0.02f, 0.03f }, 0, 0.04f, Kind::lensGlass };
    case DeviceMaterialSlot::sensor: return opaque({ 0.02f, 0.02f, 0.024f }, 0, 0.08f);
    case DeviceMaterialSlot::flash: return opaque({ 0.86f, 0.84f, 0.78f }, 0, 0.4f);
    case DeviceMaterialSlot::cameraControl: return opaque(f * 0.55f, 0, 0.08f);
    case DeviceMaterialSlot::port: return opaque({ 0.01f, 0.01f, 0.012f }, 0, 0.8f);
    case DeviceMaterialSlot::screw: return opaque({ 0.86f, 0.86f, 0.87f }, 1, 0.34f);
    case DeviceMaterialSlot::coverGlass: return { { 1, 1, 1 }, 0, 0.04f, Kind::coverGlass };
    }
    return {};
}

std::optional<SlotMaterial> polishedTitaniumMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance)
{
    const glm::vec3 f = appearance.frameColor;
    const glm::vec3 b = appearance.backColor;
    switch (slot) {
    case DeviceMaterialSlot::frame: return opaque(f, 1, 0.09f);
    case DeviceMaterialSlot::antennaBand: return opaque(f * 0.78f, 0.18f, 0.39f);
    case DeviceMaterialSlot::backGlass: return opaque(b * 0.9f, 0, 0.43f);
    case DeviceMaterialSlot::logo: return opaque(b * 0.8f, 0.3f, 0.29f);
    case DeviceMaterialSlot::lensRing: return opaque(f, 1, 0.11f);
    case DeviceMaterialSlot::polished: return opaque(clamped(f * 0.9f + 0.1f), 1, 0.1f);
    case DeviceMaterialSlot::cameraControl: return opaque(f * 0.75f, 0, 0.26f);
    default: return std::nullopt;
    }
}

std::optional<SlotMaterial> blastedAluminumMaterial(DeviceMaterialSlot slot, const DeviceAppearance& appearance)
{
    const glm::vec3 f = appearance.frameColor;
    switch (slot) {
    case DeviceMaterialSlot::frame: return opaque(f, 0.7f, 0.48f);
    case DeviceMaterialSlot::antennaBand: return opaque(f * 0.72f, 0.46f, 0.53f);
    case DeviceMaterialSlot::logo: return opaque(f * 0.85f, 0.9f, 0.24f);
    case DeviceMaterialSlot::lensRing: return opaque(f * 0.55f, 0.87f, 0.27f);
    case DeviceMaterialSlot::polished: return opaque(f * 0.7f, 0.46f, 0.28f);
    default: return std::nullopt;
    }
}

SlotMaterial material(DeviceMaterialSlot slot, const DeviceAppearance& appearance, DeviceSurface surface)
{
    std::optional<SlotMaterial> override;
    if (surface == DeviceSurface::polishedTitanium)
        override = polishedTitaniumMaterial(slot, appearance);
    else if (surface == DeviceSurface::blastedAluminum)
        override = blastedAluminumMaterial(slot, appearance);
    return override ? *override : baseMaterial(slot, appearance);
}

} // namespace tolvo
