#pragma once

#include "model/SnapGuide.h"
#include "platform/coding/Coding.h"
#include "platform/hashing/Hasher.h"
#include "platform/uuid/UUID.h"

namespace tolvo {

// A ruler guide of a scene: a vertical line at x = position or a horizontal one at y = position,
// in scene pixels from the scene's left or top edge.
struct SceneGuide {
    UUID id;
    SnapGuide::Axis axis = SnapGuide::Axis::vertical;
    double position = 0;

    friend bool operator==(const SceneGuide&, const SceneGuide&) = default;
};

namespace coding {
template <>
struct Coder<SceneGuide> {
    static Json encode(const SceneGuide& guide)
    {
        return Json { { "id", uuid(guide.id) }, { "axis", Coder<SnapGuide::Axis>::encode(guide.axis) }, { "position", number(guide.position) } };
    }
    static SceneGuide decode(const Decoder& d)
    {
        return SceneGuide { d.get<UUID>("id"), d.get<SnapGuide::Axis>("axis"), d.get<double>("position") };
    }
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::SceneGuide> {
    std::size_t operator()(const tolvo::SceneGuide& guide) const noexcept
    {
        tolvo::Hasher hasher;
        hasher.combineHashable(guide.id);
        hasher.combine(static_cast<int>(guide.axis));
        hasher.combine(guide.position);
        return hasher.finalize();
    }
};
