#pragma once

namespace tolvo {

// A part of the depth range 0…1. Each drawn device gets a slice of its own, nearer the higher
// it stacks, so a device covers every layer below it wherever they overlap in space.
struct DepthSlice {
    double near = 0;
    double far = 1;
    friend bool operator==(const DepthSlice&, const DepthSlice&) = default;
};

// The backdrop lies behind all `deviceCount` devices.
inline DepthSlice backdropDepthSlice(int deviceCount)
{
    return { double(deviceCount) / (deviceCount + 1), 1 };
}

// The slice of the drawn device at `index`, counted from the bottom of the stack.
inline DepthSlice deviceDepthSlice(int index, int deviceCount)
{
    return { double(deviceCount - 1 - index) / (deviceCount + 1), double(deviceCount - index) / (deviceCount + 1) };
}

// The depth of a text layer with `devicesBelow` drawn devices under it: the boundary between
// their slices and those of the devices above it, so the depth test puts the text over the one
// and under the other in whatever order they are drawn.
inline double textDepth(int devicesBelow, int deviceCount)
{
    return double(deviceCount - devicesBelow) / (deviceCount + 1);
}

} // namespace tolvo
