#pragma once

#include "platform/coding/Coding.h"
#include "platform/hashing/Hasher.h"

#include <optional>
#include <string_view>

namespace tolvo {

// A snap line drawn while something is dragged; its axis is also the axis of a ruler guide.
struct SnapGuide {
    enum class Axis { vertical, horizontal };

    Axis axis = Axis::vertical;
    double position = 0;

    friend bool operator==(const SnapGuide&, const SnapGuide&) = default;
};

constexpr std::string_view toString(SnapGuide::Axis axis)
{
    return axis == SnapGuide::Axis::vertical ? "vertical" : "horizontal";
}

constexpr std::optional<SnapGuide::Axis> snapGuideAxisFromString(std::string_view text)
{
    if (text == "vertical")
        return SnapGuide::Axis::vertical;
    if (text == "horizontal")
        return SnapGuide::Axis::horizontal;
    return std::nullopt;
}

namespace coding {
template <>
struct Coder<SnapGuide::Axis> {
    static Json encode(SnapGuide::Axis axis) { return std::string(toString(axis)); }
    static SnapGuide::Axis decode(const Decoder& d) { return d.enumeration<SnapGuide::Axis>(snapGuideAxisFromString, "Axis"); }
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::SnapGuide> {
    std::size_t operator()(const tolvo::SnapGuide& guide) const noexcept
    {
        tolvo::Hasher hasher;
        hasher.combine(static_cast<int>(guide.axis));
        hasher.combine(guide.position);
        return hasher.finalize();
    }
};
