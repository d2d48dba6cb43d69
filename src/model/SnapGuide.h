#pragma once

#include "platform/coding/EnumNames.h"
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

template <>
struct EnumNaming<SnapGuide::Axis> {
    static constexpr EnumNames<SnapGuide::Axis, 2> names { "Axis", { {
        { SnapGuide::Axis::vertical, "vertical" },
        { SnapGuide::Axis::horizontal, "horizontal" },
    } } };
};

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
