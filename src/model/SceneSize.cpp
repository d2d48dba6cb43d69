#include "model/SceneSize.h"

#include "platform/hashing/Hasher.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

namespace {

constexpr std::int64_t minimumSide = 64;
constexpr std::int64_t maximumSide = 8192;

std::int64_t clampSide(std::int64_t side) { return std::clamp(side, minimumSide, maximumSide); }


} // namespace

std::string title(SceneOrientation orientation)
{
    return localized(orientation == SceneOrientation::portrait ? "Portrait" : "Landscape");
}

SceneSize SceneSize::oriented(SceneOrientation orientation) const
{
    if (width == height)
        return *this;
    if ((orientation == SceneOrientation::landscape && isLandscape()) || (orientation == SceneOrientation::portrait && isPortrait()))
        return *this;
    return { clampSide(height), clampSide(width) };
}

std::string SceneSizePreset::id() const
{
    return std::string(toString(group)) + "." + name + "." + std::to_string(size.width) + "x" + std::to_string(size.height);
}

const std::vector<SceneSizePreset>& SceneSizePreset::all()
{
    static const std::vector<SceneSizePreset> presets = [] {
        struct Entry {
            const char* name;
            Group group;
            std::int64_t width, height;
        };
        // The inch sign is the double prime, U+2033.
        const Entry table[] = {
            { "iPhone 6.9\u2033", Group::appStore, 1320, 2868 },
            { "iPhone 6.9\u2033 (alternate)", Group::appStore, 1290, 2796 },
            { "iPhone 6.5\u2033", Group::appStore, 1284, 2778 },
            { "iPhone 6.5\u2033 (alternate)", Group::appStore, 1242, 2688 },
            { "iPad 13\u2033", Group::appStore, 2064, 2752 },
            { "iPad 13\u2033 (alternate)", Group::appStore, 2048, 2732 },
            { "Mac", Group::appStore, 2880, 1800 },
            { "Apple TV", Group::appStore, 3840, 2160 },
            { "Apple Watch Ultra", Group::appStore, 422, 514 },
            { "Instagram Post", Group::social, 1080, 1080 },
            { "Instagram Portrait", Group::social, 1080, 1350 },
            { "Story / Reels / TikTok", Group::social, 1080, 1920 },
            { "X Post", Group::social, 1600, 900 },
            { "LinkedIn Post", Group::social, 1200, 627 },
            { "Facebook Post", Group::social, 1200, 630 },
            { "YouTube Thumbnail", Group::social, 1280, 720 },
            { "Pinterest Pin", Group::social, 1000, 1500 },
            { "Dribbble Shot", Group::social, 1600, 1200 },
            { "Square 1:1", Group::ratio, 2048, 2048 },
            { "4:3", Group::ratio, 2048, 1536 },
            { "3:2", Group::ratio, 2160, 1440 },
            { "16:9", Group::ratio, 1920, 1080 },
            { "4:5", Group::ratio, 1600, 2000 },
        };
        std::vector<SceneSizePreset> result;
        for (const Entry& entry : table)
            result.push_back({ localized(entry.name), entry.group, { entry.width, entry.height } });
        return result;
    }();
    return presets;
}

std::optional<SceneSizePreset> SceneSizePreset::matching(const SceneSize& size)
{
    for (const SceneSizePreset& preset : all()) {
        const SceneSize& s = preset.size;
        if ((s.width == size.width && s.height == size.height)
            || (clampSide(s.height) == size.width && clampSide(s.width) == size.height))
            return preset;
    }
    return std::nullopt;
}

std::string title(SceneSizePreset::Group group)
{
    switch (group) {
    case SceneSizePreset::Group::appStore: return localized("App Store");
    case SceneSizePreset::Group::social: return localized("Social Media");
    case SceneSizePreset::Group::ratio: return localized("Aspect Ratios");
    }
    return {};
}

} // namespace tolvo

std::size_t std::hash<tolvo::SceneSize>::operator()(const tolvo::SceneSize& size) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combine(size.width);
    hasher.combine(size.height);
    return hasher.finalize();
}

std::size_t std::hash<tolvo::SceneSizePreset>::operator()(const tolvo::SceneSizePreset& preset) const noexcept
{
    tolvo::Hasher hasher;
    hasher.combine(std::string_view(preset.name));
    hasher.combine(static_cast<int>(preset.group));
    hasher.combine(preset.size.width);
    hasher.combine(preset.size.height);
    return hasher.finalize();
}
