#pragma once

#include "platform/coding/Coding.h"
#include "platform/coding/EnumNames.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

enum class SceneOrientation { portrait, landscape };

template <>
struct EnumNaming<SceneOrientation> {
    static constexpr EnumNames<SceneOrientation, 2> names { "SceneOrientation", { {
        { SceneOrientation::portrait, "portrait" },
        { SceneOrientation::landscape, "landscape" },
    } } };
};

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

template <>
struct EnumNaming<SceneSizePreset::Group> {
    static constexpr EnumNames<SceneSizePreset::Group, 3> names { "Group", { {
        { SceneSizePreset::Group::appStore, "appStore" },
        { SceneSizePreset::Group::social, "social" },
        { SceneSizePreset::Group::ratio, "ratio" },
    } } };
};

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
