#include "model/DeviceAppearance.h"

#include <algorithm>

namespace tolvo {

DeviceAppearance DeviceAppearance::initFromColor(glm::vec3 color)
{
    DeviceAppearance appearance;
    appearance.frameColor = color;
    for (int i = 0; i < 3; ++i)
        appearance.backColor[i] = std::min(color[i] * 1.03f + 0.03f, 1.0f);
    return appearance;
}

} // namespace tolvo
