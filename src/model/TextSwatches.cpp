#include "model/TextSwatches.h"

#include "platform/localized/Localized.h"

namespace tolvo {

const std::vector<NamedColor>& textNeutralColors()
{
    static const std::vector<NamedColor> colors {
        { localized("Snow"), colorFromHex(0xFFFFFF) },     { localized("Porcelain"), colorFromHex(0xF4F2EE) },
        { localized("Mist"), colorFromHex(0xCDD4DC) },     { localized("Stone"), colorFromHex(0x8C919A) },
        { localized("Slate"), colorFromHex(0x5A6372) },    { localized("Plum"), colorFromHex(0x4A2B45) },
        { localized("Forest"), colorFromHex(0x23392F) },   { localized("Navy"), colorFromHex(0x1B2A4A) },
        { localized("Graphite"), colorFromHex(0x2A2C31) }, { localized("Ink"), colorFromHex(0x111215) },
    };
    return colors;
}

const std::vector<NamedColor>& textAccentColors()
{
    static const std::vector<NamedColor> colors {
        { localized("Coral"), colorFromHex(0xFF5A36) },  { localized("Tangerine"), colorFromHex(0xFF8A00) },
        { localized("Sunflower"), colorFromHex(0xFFC226) }, { localized("Lime"), colorFromHex(0x8CCB2E) },
        { localized("Emerald"), colorFromHex(0x16B07A) }, { localized("Teal"), colorFromHex(0x12A3A8) },
        { localized("Sky"), colorFromHex(0x2E96FF) },    { localized("Indigo"), colorFromHex(0x5B5BFF) },
        { localized("Violet"), colorFromHex(0x9A5CFF) }, { localized("Pink"), colorFromHex(0xFF4F9A) },
    };
    return colors;
}

} // namespace tolvo
