#include "ui/EditorMode.h"

#include "platform/localized/Localized.h"

namespace tolvo {

std::string_view rawValue(EditorMode mode)
{
    switch (mode) {
    case EditorMode::scenes:
        return "scenes";
    case EditorMode::data:
        return "data";
    case EditorMode::modes:
        return "modes";
    }
    return {};
}

std::optional<EditorMode> editorModeFromRawValue(std::string_view raw)
{
    for (const EditorMode mode : allEditorModes) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

std::string title(EditorMode mode)
{
    switch (mode) {
    case EditorMode::scenes:
        return localized("Scenes");
    case EditorMode::data:
        return localized("Data");
    case EditorMode::modes:
        return localized("Modes");
    }
    return {};
}

} // namespace tolvo
