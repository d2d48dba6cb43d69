#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tolvo {

// What a project window is used for: laying out scenes, editing data collections or managing the
// project's modes. Chosen by the sidebar's tabs, kept per window and never saved.
enum class EditorMode { scenes, data, modes };

inline constexpr std::array<EditorMode, 3> allEditorModes { EditorMode::scenes, EditorMode::data, EditorMode::modes };

std::string_view rawValue(EditorMode mode);
// The mode with exactly this raw value ("scenes", "data", "modes"), or none.
std::optional<EditorMode> editorModeFromRawValue(std::string_view raw);
// The localized title, like "Scenes".
std::string title(EditorMode mode);

} // namespace tolvo

template <>
struct std::hash<tolvo::EditorMode> {
    std::size_t operator()(tolvo::EditorMode mode) const noexcept { return std::hash<std::string_view>()(tolvo::rawValue(mode)); }
};
