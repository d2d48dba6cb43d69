#pragma once

namespace tolvo {

// The material family of a device's frame; picks the material overrides of its mesh parts.
enum class DeviceSurface {
    anodizedAluminum,
    polishedTitanium,
    blastedAluminum,
};

} // namespace tolvo
