/*
 * Turns key presses into edits of the document's current selection. A press is tried as a nudge, a
 * delete, an escape and then an edit command, and the first match wins. Edit commands pass through
 * a check against the document's present state before they run.
 */
#include "canvas/CanvasKeys.h"

#include "canvas/NudgeOffset.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"

#include <QKeyEvent>

#include <algorithm>

namespace tolvo {

namespace {

// Arrow and Delete keys on the keypad carry an extra modifier, which must not count as one held by
// the user.
Qt::KeyboardModifiers heldModifiers(const QKeyEvent& event) { return event.modifiers() & ~Qt::KeypadModifier; }

bool isDeleteKey(const QKeyEvent& event)
{
    return heldModifiers(event) == Qt::NoModifier && (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete);
}

bool isEscapeKey(const QKeyEvent& event) { return event.key() == Qt::Key_Escape && heldModifiers(event) == Qt::NoModifier; }

} // namespace

// Tests the same four kinds of key as `press` without acting. A key added to one belongs in the
// other, or its shortcut override and its press will disagree.
bool CanvasKeys::isCanvasKey(const QKeyEvent& event)
{
    return nudgeOffset(event) || isDeleteKey(event) || isEscapeKey(event) || editCommandForKey(event);
}

// Returns whether the key is the canvas's, not whether anything changed: a paste that cannot be
// performed still returns true and is consumed.
bool CanvasKeys::press(const QKeyEvent& event)
{
    if (const std::optional<Size> offset = nudgeOffset(event)) {
        m_document.nudgeLayers(offset->width, offset->height);
        return true;
    }
    if (isDeleteKey(event)) {
        m_document.deleteLayers(m_document.selectedLayers());
        return true;
    }
    if (isEscapeKey(event)) {
        // Keeps the scene selected while passing no layer.
        m_document.select(m_document.selectedSceneID.get(), std::nullopt);
        return true;
    }
    if (const std::optional<EditCommand> command = editCommandForKey(event)) {
        perform(*command);
        return true;
    }
    return false;
}

bool CanvasKeys::canPerform(EditCommand command) const
{
    const std::shared_ptr<MockupScene> scene = m_document.scene(m_document.selectedSceneID.get());
    switch (command) {
    case EditCommand::copy:
    case EditCommand::cut:
        return !m_document.selectedLayers().empty();
    case EditCommand::paste:
        // Pasting adds layers, which only the default mode does.
        return m_document.canPasteLayers() && scene && !scene->isLocked.get();
    case EditCommand::selectAll:
        return scene && !scene->isLocked.get();
    }
    return false;
}

void CanvasKeys::perform(EditCommand command)
{
    // Checked here as well, so callers need not ask first.
    if (!canPerform(command))
        return;
    switch (command) {
    case EditCommand::copy:
        m_document.copySelectedLayers();
        break;
    case EditCommand::cut:
        // In another mode nothing happens, not even the copy.
        m_document.cutSelectedLayers();
        break;
    case EditCommand::paste:
        m_document.pasteLayers();
        break;
    case EditCommand::selectAll:
        selectAllLayers();
        break;
    }
}

void CanvasKeys::selectAllLayers()
{
    const std::shared_ptr<MockupScene> scene = m_document.scene(m_document.selectedSceneID.get());
    if (!scene)
        return;
    std::vector<SceneLayer> candidates = scene->layers();
    // Works on a local list, so the scene keeps its hidden and locked layers; they are just not
    // selected.
    std::erase_if(candidates, [](const SceneLayer& layer) { return !layer.model().isVisible.get() || layer.model().isLocked.get(); });
    // Reached when the scene has no layers or all are hidden or locked, which `canPerform` does
    // not rule out.
    if (candidates.empty()) {
        m_document.selectScene(*scene);
        return;
    }
    // The primary layer stays the lowest one already selected, if any.
    const auto& selected = m_document.selectedLayerIDs.get();
    const auto primary = std::find_if(candidates.begin(), candidates.end(), [&](const SceneLayer& layer) { return selected.contains(layer.id()); });
    // The primary is passed as a pointer into `candidates`, so that list must not change between
    // the search and this call.
    m_document.selectLayers(candidates, *scene, primary == candidates.end() ? nullptr : &*primary);
}

} // namespace tolvo
