#pragma once

#include <QString>
#include <cstdint>

namespace tolvo {

struct SceneSize;
struct SceneSizePreset;

// "16:9" while both reduced sides are below 33, else "1:2.17" or "1.9:1" (up to two fraction
// digits in the current locale); empty when a side is 0 or less.
QString aspectRatioText(const SceneSize& size);
// A preset's menu item: its name, two spaces and "1320 × 2868", without grouping separators.
QString presetMenuTitle(const SceneSizePreset& preset);
// A typed side held within 64…8192.
std::int64_t clampedSceneSide(std::int64_t side);

} // namespace tolvo
