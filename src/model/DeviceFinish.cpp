#include "model/DeviceFinish.h"

#include "model/Color.h"
#include "platform/localized/Localized.h"

namespace tolvo {

namespace {

// In the order of the cases.
struct FinishEntry {
    const char* displayName;
    int frame[3];
    int back[3];
};

constexpr FinishEntry entries[] = {
    { "Burgundy", { 102, 61, 73 }, { 67, 37, 47 } },
    { "Glacier", { 158, 175, 197 }, { 123, 143, 168 } },
    { "Silver", { 196, 199, 201 }, { 177, 180, 182 } },
    { "Black", { 52, 54, 56 }, { 37, 38, 40 } },
    { "Sky Blue", { 193, 211, 223 }, { 210, 231, 246 } },
    { "Cloud White", { 209, 211, 213 }, { 243, 242, 237 } },
    { "Light Gold", { 212, 200, 172 }, { 240, 232, 210 } },
    { "Space Black", { 81, 84, 89 }, { 41, 43, 47 } },
    { "Star White", { 211, 211, 206 }, { 241, 239, 234 } },
    { "Night Sky", { 56, 66, 81 }, { 32, 42, 57 } },
    { "Silver", { 195, 197, 199 }, { 195, 197, 199 } },
    { "Space Black", { 72, 70, 74 }, { 72, 70, 74 } },
};

const FinishEntry& entry(DeviceFinish finish) { return entries[static_cast<int>(finish)]; }

Color color255(const int (&c)[3])
{
    return colorFromBytes(static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]));
}

} // namespace

DeviceAppearance appearance(DeviceFinish finish)
{
    return { color255(entry(finish).frame), color255(entry(finish).back) };
}

std::string displayName(DeviceFinish finish) { return localized(entry(finish).displayName); }

std::optional<DeviceFinish> matching(const DeviceAppearance& value)
{
    for (DeviceFinish finish : allCases<DeviceFinish>()) {
        if (appearance(finish) == value)
            return finish;
    }
    return std::nullopt;
}

} // namespace tolvo
