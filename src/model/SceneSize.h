#pragma once

#include "platform/coding/Coding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

enum class SceneOrientation { portrait, landscape };

std::string_view toString(SceneOrientation orientation);
std::optional<SceneOrientation> sceneOrientationFromString(std::string_view text);
std::string title(SceneOrientation orientation);

// A scene's image size in pixels.
struct SceneSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool isLandscape() const { return width > height; }
    bool isPortrait() const { return width < height; }
    // Turned to the given orientation; a turned side is kept within the editors' 64…8192 range.
    SceneSize oriented(SceneOrientation orientation) const;

    friend bool operator==(const SceneSize&, const SceneSize&) = default;
};

// A named size of the size menu.
struct SceneSizePreset {
    enum class Group { appStore, social, ratio };

    std::string name;
    Group group = Group::appStore;
    SceneSize size;

    // "<group>.<name>.<width>x<height>", e.g. "appStore.iPhone 6.9″.1320x2868".
    std::string id() const;

    // The 23 built-in sizes, in menu order; the first is the size of a new scene.
    static const std::vector<SceneSizePreset>& all();
    // The first preset of that size in either orientation, returned with its own size.
    static std::optional<SceneSizePreset> matching(const SceneSize& size);

    friend bool operator==(const SceneSizePreset&, const SceneSizePreset&) = default;
};

std::string_view toString(SceneSizePreset::Group group);
std::optional<SceneSizePreset::Group> sceneSizePresetGroupFromString(std::string_view text);
std::string title(SceneSizePreset::Group group);

namespace coding {
template <>
struct Coder<SceneSize> {
    static Json encode(const SceneSize& size) { return Json { { "width", size.width }, { "height", size.height } }; }
    static SceneSize decode(const Decoder& d) { return { d.get<std::int64_t>("width"), d.get<std::int64_t>("height") }; }
};
} // namespace coding

} // namespace tolvo

template <>
struct std::hash<tolvo::SceneSize> {
    std::size_t operator()(const tolvo::SceneSize& size) const noexcept;
};
template <>
struct std::hash<tolvo::SceneSizePreset> {
    std::size_t operator()(const tolvo::SceneSizePreset& preset) const noexcept;
};
