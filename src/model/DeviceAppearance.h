#pragma once

#include "model/Color.h"
#include "platform/coding/Coding.h"

namespace tolvo {

// The two colours of a device, sRGB-encoded components in 0…1.
struct DeviceAppearance {
    Color frameColor { 0.0f };
    Color backColor { 0.0f };

    // A custom colour: the back is a touch lighter than the frame.
    static DeviceAppearance initFromColor(Color color);

    friend bool operator==(const DeviceAppearance&, const DeviceAppearance&) = default;
};

namespace coding {
template <>
struct Coder<DeviceAppearance> {
    static Json encode(const DeviceAppearance& appearance);
    static DeviceAppearance decode(const Decoder& d);
};
} // namespace coding

} // namespace tolvo
