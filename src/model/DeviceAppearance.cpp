#include "model/DeviceAppearance.h"

#include <algorithm>

namespace tolvo {

DeviceAppearance DeviceAppearance::initFromColor(Color color)
{
    DeviceAppearance appearance;
    appearance.frameColor = color;
    for (int i = 0; i < 3; ++i)
        appearance.backColor[i] = std::min(color[i] * 1.03f + 0.03f, 1.0f);
    return appearance;
}

namespace coding {

Json Coder<DeviceAppearance>::encode(const DeviceAppearance& appearance)
{
    const Color& f = appearance.frameColor;
    const Color& b = appearance.backColor;
    return Json { { "frameColor", vector3(f.r, f.g, f.b) }, { "backColor", vector3(b.r, b.g, b.b) } };
}

DeviceAppearance Coder<DeviceAppearance>::decode(const Decoder& d)
{
    const auto f = d["frameColor"].vector3f();
    const auto b = d["backColor"].vector3f();
    return { Color(f[0], f[1], f[2]), Color(b[0], b[1], b[2]) };
}

} // namespace coding

} // namespace tolvo
