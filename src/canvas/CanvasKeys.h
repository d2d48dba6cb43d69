#pragma once

#include "ui/EditCommandTarget.h"

class QKeyEvent;

namespace tolvo {

class MockupDocument;

// The keys of the canvas, one set wherever on it they are pressed (its pane, a scene's view, or
// its window while no widget has the keys), and always for the selected scene: a click on a
// scene's or a layer's row changes what they act on without moving the keys. The arrows nudge the
// selected layers (the selected scenes when no layer is), Delete and Backspace delete the
// selected layers, Escape deselects them, and the standard Cut, Copy, Paste and Select All keys
// act as the Edit menu's commands below.
class CanvasKeys {
public:
    explicit CanvasKeys(MockupDocument& document)
        : m_document(document)
    {
    }

    // Whether a press is one of the canvas's keys; they win over the menus' shortcuts.
    static bool isCanvasKey(const QKeyEvent& event);
    // Acts on a press of one of them; false for any other key.
    bool press(const QKeyEvent& event);

    // Copy and Cut need selected layers (Cut is offered in every mode and changes nothing outside
    // the base mode); Paste needs the base mode and layers on the clipboard, Paste and Select All
    // an unlocked selected scene. Paste lands in the selected scene, Select All takes its
    // visible, unlocked layers (the scene alone when it has none).
    bool canPerform(EditCommand command) const;
    void perform(EditCommand command);

private:
    void selectAllLayers();

    MockupDocument& m_document;
};

} // namespace tolvo
