/*
 * Turns the document, its modes, the canvas preferences and an export session into plain values
 * that say what the menus and the export button show. Both functions read const inputs, keep
 * nothing between calls and build a fresh result, so a caller has to call again after a change.
 */
#include "app/EditorMenuState.h"

#include "canvas/CanvasPreferences.h"
#include "data/DocumentModes.h"
#include "dataui/ModeMenuTitles.h"
#include "export/ExportSession.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

EditorMenuState editorMenuState(const MockupDocument* document, const CanvasPreferences& preferences, bool canAddCollection)
{
    // Fields start false, so the early return below leaves the document's items disabled while the
    // toggles, the collection flag and the two layer titles are already filled in.
    EditorMenuState state;
    state.snapping = preferences.isSnappingEnabled();
    state.smartGuides = preferences.showsSmartGuides();
    state.rulers = preferences.showsRulers();
    state.guides = preferences.showsGuides();
    state.newCollection = canAddCollection;

    const std::size_t selectedLayerCount = document ? document->selectedLayerIDs.get().size() : 0;
    state.duplicateTitle = localized(selectedLayerCount > 1 ? "Duplicate Layers" : "Duplicate Layer");
    state.deleteTitle = localized(selectedLayerCount > 1 ? "Delete Layers" : "Delete Layer");
    if (!document)
        return state;

    state.newScene = true;
    const auto selectedScenes = document->selectedScenes();
    state.clearGuides = std::any_of(selectedScenes.begin(), selectedScenes.end(), [](const auto& scene) { return !scene->rulerGuides.get().empty(); });

    const DocumentModes& modes = *document->modes;
    const std::vector<DataMode>& list = modes.modes.get();
    const UUID activeID = modes.activeModeID.get();
    state.modes.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        const DataMode& mode = list[index];
        ModeMenuTitle title = modeMenuTitle(list, index);
        state.modes.push_back({ mode.id, std::move(title.title), mode.id == activeID, std::move(title.tooltip) });
    }
    const bool baseModeActive = modes.isBaseModeActive();
    // With one mode there is no other to step to, so both directions need two.
    state.nextMode = state.previousMode = list.size() >= 2;
    state.makeCurrentModeDefault = !baseModeActive;

    const bool sceneSelected = document->scene(document->selectedSceneID.get()) != nullptr;
    state.addDevice = state.addText = sceneSelected && baseModeActive;
    for (LayerMove step : allLayerMoves)
        state.move[static_cast<std::size_t>(step)] = document->canMoveSelectedLayers(step);
    // Two targets can align but not distribute; a third enables both.
    const std::size_t targets = document->arrangeTargets().size();
    state.align = targets >= 1;
    state.distribute = targets >= 3;
    state.duplicate = state.remove = baseModeActive && document->selectedLayer().has_value();
    return state;
}

ExportButtonState exportButtonState(const MockupDocument& document, const ExportSession* session)
{
    ExportButtonState state;
    // A finished session that is still held has an outcome: the title is "Export…" again, yet the
    // button stays disabled until the session is null.
    state.enabled = !session && !document.scenes.get().empty();
    state.busy = session && !session->outcome.get().has_value();
    if (state.busy) {
        const auto total = static_cast<std::int64_t>(session->items.get().size());
        // The count names the item under way: 2 of 5 completed reads "Exporting 3 of 5…". The cap
        // keeps 5 completed without an outcome from reading 6 of 5.
        state.title = localized("Exporting %lld of %lld…", ShownCount(std::min<std::int64_t>(session->completedCount() + 1, total)), ShownCount(total));
    } else {
        state.title = localized("Export…");
    }
    return state;
}

} // namespace tolvo
