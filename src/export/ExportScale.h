#pragma once

#include <array>
#include <optional>
#include <string>

namespace tolvo {

// The pixel scale of an export: the factor is the raw value.
enum class ExportScale { x1 = 1, x2 = 2, x3 = 3 };

inline constexpr std::array<ExportScale, 3> allExportScales { ExportScale::x1, ExportScale::x2, ExportScale::x3 };

inline int pixelFactor(ExportScale scale) { return int(scale); }

// Accepts 1, 2 and 3 only.
inline std::optional<ExportScale> exportScaleFromRawValue(long long value)
{
    if (value < 1 || value > 3)
        return std::nullopt;
    return ExportScale(value);
}

// What follows a file's name before ".png": nothing at ×1, else "@2x" or "@3x".
inline std::string fileSuffix(ExportScale scale)
{
    return scale == ExportScale::x1 ? std::string() : "@" + std::to_string(pixelFactor(scale)) + "x";
}

} // namespace tolvo
