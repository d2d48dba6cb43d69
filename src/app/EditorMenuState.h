#pragma once

#include "model/LayerMove.h"
#include "platform/uuid/UUID.h"

#include <array>
#include <string>
#include <vector>

namespace tolvo {

class CanvasPreferences;
class ExportSession;
class MockupDocument;

// One item of the Modes menu.
struct ModeMenuItem {
    UUID id;
    std::string title; // the mode's name, cut when long; the first mode's carries " (Default)"
    bool checked = false;
    std::string tooltip; // the whole title when the name is cut

    friend bool operator==(const ModeMenuItem&, const ModeMenuItem&) = default;
};

// The titles, checkmarks and enabled states of the editor's File, View, Modes and Layer items
// for one project window (or for none).
struct EditorMenuState {
    // File
    bool newScene = false;
    bool newCollection = false;
    // View: the four toggles' checkmarks (always enabled) and Clear Guides.
    bool snapping = false;
    bool smartGuides = false;
    bool rulers = false;
    bool guides = false;
    bool clearGuides = false;
    // Modes
    std::vector<ModeMenuItem> modes;
    bool nextMode = false;
    bool previousMode = false;
    bool makeCurrentModeDefault = false;
    // Layer
    bool addDevice = false;
    bool addText = false;
    // Indexed by LayerMove: forward, backward, toFront, toBack.
    std::array<bool, 4> move {};
    bool align = false;
    bool distribute = false;
    std::string duplicateTitle;
    std::string deleteTitle;
    bool duplicate = false;
    bool remove = false;

    bool canMove(LayerMove step) const { return move[static_cast<std::size_t>(step)]; }

    friend bool operator==(const EditorMenuState&, const EditorMenuState&) = default;
};

// The menu state for `document` (null: no project window in front). `canAddCollection` says
// whether the window offers its new-collection action.
EditorMenuState editorMenuState(const MockupDocument* document, const CanvasPreferences& preferences, bool canAddCollection);

// The export button: "Export…" with its symbol, or "Exporting 3 of 5…" with a spinner while a
// session runs; disabled while any session is held and while the project has no scenes.
struct ExportButtonState {
    std::string title;
    bool busy = false;
    bool enabled = false;

    friend bool operator==(const ExportButtonState&, const ExportButtonState&) = default;
};

ExportButtonState exportButtonState(const MockupDocument& document, const ExportSession* session);

} // namespace tolvo
