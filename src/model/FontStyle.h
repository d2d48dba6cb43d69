#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

// One installed face of a font family, identified by its PostScript name.
struct FontStyle {
    std::string postScriptName;
    std::string name; // within its family, such as "Bold Italic"
    int weight = 5;   // 0…15, 5 being regular

    const std::string& id() const { return postScriptName; }
    friend bool operator==(const FontStyle&, const FontStyle&) = default;

    // Installed family names, hidden ones left out, in the user's file-name order.
    static std::vector<std::string> availableFamilies();
    // The faces of a family; empty when it is not installed.
    static std::vector<FontStyle> members(std::string_view family);
};

} // namespace tolvo

template <>
struct std::hash<tolvo::FontStyle> {
    std::size_t operator()(const tolvo::FontStyle& style) const noexcept;
};
