#pragma once

#include <string>

namespace tolvo {

// What sets a face apart from the other faces of its family, besides its weight.
struct FontTraits {
    bool bold = false;
    bool italic = false;
    bool condensed = false;
    bool expanded = false;
    bool monospace = false;

    friend bool operator==(const FontTraits&, const FontTraits&) = default;
};

// One installed face of a font family. `weight` runs from 0 to 15 with 5 for regular and 9 for bold.
struct FontFace {
    std::string family;
    std::string postScriptName;
    std::string styleName;
    int weight = 5;
    FontTraits traits;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

// The weights in which the system font is offered.
enum class SystemFontWeight { regular, medium, semibold, bold, heavy, black };

} // namespace tolvo
