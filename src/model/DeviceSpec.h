#pragma once

#include "model/DeviceFinish.h"
#include "model/DeviceSurface.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// One model of the fixed device catalog, with its real dimensions in millimetres.
struct DeviceSpec {
    enum class Family { iPhone, iPhoneDuo, iPad };

    std::string identifier;
    std::string displayName;
    float widthMM = 0;
    float heightMM = 0;
    // Body thickness without the camera plateau.
    float depthMM = 0;
    float cameraRiseMM = 0;
    float screenWidthMM = 0;
    float screenHeightMM = 0;
    DeviceSurface surface = DeviceSurface::anodizedAluminum;
    // In offering order; never empty in the catalog.
    std::vector<DeviceFinish> finishes;

    // The catalog in the order the device menu lists it.
    static const std::vector<DeviceSpec>& all();
    // Exact, case-sensitive match of the identifier.
    static std::optional<DeviceSpec> withIdentifier(std::string_view identifier);

    Family family() const;
    // The icon shown for the model in lists.
    std::string symbolName() const;
    // The screen diagonal in inches, like 6.9″ or 13″.
    std::string sizeLabel() const;

    friend bool operator==(const DeviceSpec&, const DeviceSpec&) = default;
};

inline constexpr DeviceSpec::Family allDeviceFamilies[] = {
    DeviceSpec::Family::iPhone, DeviceSpec::Family::iPhoneDuo, DeviceSpec::Family::iPad,
};

std::string displayName(DeviceSpec::Family family);

} // namespace tolvo

template <>
struct std::hash<tolvo::DeviceSpec> {
    std::size_t operator()(const tolvo::DeviceSpec& spec) const noexcept;
};
