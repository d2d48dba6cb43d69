#pragma once

#include "model/Color.h"

#include <functional>
#include <string>

namespace tolvo {

// A colour with a name; the name is also its identity in swatch lists.
struct NamedColor {
    std::string name;
    Color color { 0, 0, 0 };

    const std::string& id() const { return name; }
    friend bool operator==(const NamedColor&, const NamedColor&) = default;
};

} // namespace tolvo

template <>
struct std::hash<tolvo::NamedColor> {
    std::size_t operator()(const tolvo::NamedColor& value) const noexcept
    {
        tolvo::Hasher hasher;
        hasher.combine(std::string_view(value.name));
        tolvo::hashColorComponents(hasher, value.color);
        return hasher.finalize();
    }
};
