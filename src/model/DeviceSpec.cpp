/*
 * Builds a fixed table of devices and derives menus' labels, icons, families and hash keys from
 * its entries. The table is made on the first call to all(), and withIdentifier() scans it for one
 * entry and hands back a copy. The family and the icon depend on the identifier text, so an entry
 * whose identifier changes must be changed in those checks too. The size label is computed from
 * the screen's millimetres and not stored.
 */
#include "model/DeviceSpec.h"

#include "platform/hashing/Hasher.h"
#include "platform/localized/Localized.h"

#include <cmath>
#include <cstdio>

namespace tolvo {

namespace {

std::vector<DeviceSpec> makeCatalog()
{
    using enum DeviceFinish;
    using enum DeviceSurface;
    // Values are matched to fields by position: width, height, depth, camera rise, screen width,
    // screen height. All six are floats, so two swapped numbers would still compile.
    return {
        { "iphone-18-pro-max", "iPhone 18 Pro Max", 77.98f, 163.43f, 8.75f, 4.89f, 72.86f, 158.31f,
          anodizedAluminum, { burgundy, glacier, silver, black } },
        { "iphone-18-pro", "iPhone 18 Pro", 71.9f, 150.0f, 8.75f, 4.8f, 66.72f, 144.82f,
          anodizedAluminum, { burgundy, glacier, silver, black } },
        { "iphone-air", "iPhone Air", 74.7f, 156.2f, 5.64f, 5.7f, 69.51f, 151.14f,
          polishedTitanium, { skyBlue, cloudWhite, lightGold, spaceBlack } },
        { "iphone-duo", "iPhone Duo", 166.0f, 118.24f, 5.0f, 6.3f, 158.57f, 110.91f,
          polishedTitanium, { starWhite, nightSky } },
        { "iphone-duo-folded", "iPhone Duo (Folded)", 85.07f, 118.24f, 10.0f, 6.8f, 77.71f, 112.36f,
          polishedTitanium, { starWhite, nightSky } },
        { "ipad-pro-13", "iPad Pro 13\u2033", 215.5f, 281.6f, 5.1f, 2.2f, 198.13f, 263.49f,
          blastedAluminum, { iPadSilver, iPadSpaceBlack } },
    };
}

} // namespace

const std::vector<DeviceSpec>& DeviceSpec::all()
{
    // A local static is built once, even when threads race to the first call, and the returned
    // reference stays valid until the program exits.
    static const std::vector<DeviceSpec> catalog = makeCatalog();
    return catalog;
}

std::optional<DeviceSpec> DeviceSpec::withIdentifier(std::string_view identifier)
{
    for (const DeviceSpec& spec : all()) {
        if (spec.identifier == identifier)
            return spec;
    }
    return std::nullopt;
}

DeviceSpec::Family DeviceSpec::family() const
{
    if (identifier == "iphone-duo" || identifier == "iphone-duo-folded")
        return Family::iPhoneDuo;
    if (identifier == "ipad-pro-13")
        return Family::iPad;
    // Any identifier not matched above counts as an iPhone, including the empty one of a
    // default-constructed spec.
    return Family::iPhone;
}

std::string DeviceSpec::symbolName() const
{
    // The two states differ in shape: open, 166 mm is wider than 118.24 mm and gives the landscape
    // icon; folded, 85.07 mm is narrower and gives the upright one.
    if (identifier == "iphone-duo" || identifier == "iphone-duo-folded")
        return widthMM > heightMM ? "iphone.gen3.landscape" : "iphone.gen3";
    if (identifier == "ipad-pro-13")
        return "ipad";
    return "iphone.gen3";
}

std::string DeviceSpec::sizeLabel() const
{
    const float inches = std::hypot(screenWidthMM, screenHeightMM) / 25.4f;
    // Rounds to one decimal before testing for a whole number. A 72.86 × 158.31 mm screen measures
    // 6.86 inches and reads 6.9; a 198.13 × 263.49 mm one measures 12.98, becomes 13.0 and prints
    // as 13.
    const float rounded = std::round(inches * 10.0f) / 10.0f;
    char text[32];
    if (rounded == std::trunc(rounded))
        std::snprintf(text, sizeof text, "%.0f", rounded);
    else
        std::snprintf(text, sizeof text, "%.1f", rounded);
    return std::string(text) + "\u2033";
}

std::string displayName(DeviceSpec::Family family)
{
    switch (family) {
    case DeviceSpec::Family::iPhone:
        return localized("iPhone");
    case DeviceSpec::Family::iPhoneDuo:
        return localized("iPhone Duo");
    case DeviceSpec::Family::iPad:
        return localized("iPad");
    }
    return {};
}

} // namespace tolvo

// Feeds in the same fields that the defaulted equality compares; a field added to the struct
// belongs here as well if it is to tell hashes apart.
std::size_t std::hash<tolvo::DeviceSpec>::operator()(const tolvo::DeviceSpec& spec) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combine(spec.identifier);
    hasher.combine(spec.displayName);
    for (float value : { spec.widthMM, spec.heightMM, spec.depthMM, spec.cameraRiseMM, spec.screenWidthMM, spec.screenHeightMM })
        hasher.combine(value);
    hasher.combine(static_cast<int>(spec.surface));
    for (tolvo::DeviceFinish finish : spec.finishes)
        hasher.combine(static_cast<int>(finish));
    return hasher.finalize();
}
