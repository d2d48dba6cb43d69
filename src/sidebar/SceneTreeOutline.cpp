/*
 * Flattens the document into the list of rows that the scene tree draws and steps through, and
 * answers questions about such rows. The outline is made anew on each call from the scenes and the
 * set of folded ones, and nothing is kept here between calls. The search for a replacement row
 * compares two outlines, one from before a change and one from after it.
 */
#include "sidebar/SceneTreeOutline.h"

#include "model/MockupDocument.h"

#include <algorithm>

namespace tolvo {

std::vector<SceneTreeEntry> sceneTreeOutline(const MockupDocument& document, const std::unordered_set<UUID>& collapsedScenes)
{
    std::vector<SceneTreeEntry> rows;
    const MockupDocument::SceneList& scenes = document.scenes.get();
    // Four rows per scene is a guess that saves reallocations; the list can grow past it.
    rows.reserve(scenes.size() * 4);
    std::int64_t index = 0;
    for (const auto& scene : scenes) {
        rows.push_back({ SceneTreeEntry::Kind::scene, index, scene->id, scene->id });
        if (!collapsedScenes.contains(scene->id)) {
            const MockupScene::LayerList layers = scene->layers();
            if (layers.empty())
                rows.push_back({ SceneTreeEntry::Kind::emptyScene, index, scene->id, scene->id });
            // Walked backwards because the layers are stored from back to front and the tree shows
            // the topmost first.
            for (auto it = layers.rbegin(); it != layers.rend(); ++it)
                rows.push_back({ SceneTreeEntry::Kind::layer, index, scene->id, it->id() });
        }
        // Counts folded scenes too, so it is the scene's place in the document and not a row
        // number.
        ++index;
    }
    return rows;
}

std::optional<UUID> sceneTreeRowInPlaceOf(const std::vector<SceneTreeEntry>& before, const std::vector<SceneTreeEntry>& after, const UUID& goneID)
{
    // An empty-scene row has the same id as its scene's row and would otherwise be mistaken for
    // it.
    const auto isRow = [](const SceneTreeEntry& entry) { return entry.kind != SceneTreeEntry::Kind::emptyScene; };
    std::unordered_set<UUID> standing;
    for (const SceneTreeEntry& entry : after) {
        if (isRow(entry))
            standing.insert(entry.id());
    }
    const auto gone = std::find_if(before.begin(), before.end(), [&](const SceneTreeEntry& entry) { return isRow(entry) && entry.id() == goneID; });
    if (gone == before.end())
        return std::nullopt;
    const auto stands = [&](const SceneTreeEntry& entry) { return isRow(entry) && standing.contains(entry.id()); };
    if (const auto next = std::find_if(gone + 1, before.end(), stands); next != before.end()) {
        const bool sameKind = gone->kind == SceneTreeEntry::Kind::layer ? next->kind == SceneTreeEntry::Kind::layer && next->sceneID == gone->sceneID
                                                                        : next->kind == SceneTreeEntry::Kind::scene;
        if (sameKind)
            return next->id();
    }
    // Going back, any kind of row will do. With rows S1, a, b, S2, deleting b finds S2 next, which
    // is no layer, so a is taken; folding S1 while a is current ends on S1.
    for (auto previous = gone; previous != before.begin();) {
        --previous;
        if (stands(*previous))
            return previous->id();
    }
    return std::nullopt;
}

std::optional<std::int64_t> SceneTreeLayout::rowAt(int y, std::int64_t rowCount)
{
    const int offset = y - verticalPadding;
    // Must come before the division, which rounds toward zero: y = 5 gives offset -1 and would
    // count as row 0.
    if (offset < 0)
        return std::nullopt;
    const std::int64_t index = offset / (rowHeight + rowSpacing);
    // Rows repeat every 27 points: y from 6 to 31 is row 0, y = 32 is the gap, and y = 33 starts
    // row 1.
    if (index >= rowCount || offset - index * (rowHeight + rowSpacing) >= rowHeight)
        return std::nullopt;
    return index;
}

MockupDocument::SceneList sceneTreeSceneTargets(const MockupDocument& document, const MockupScene& scene)
{
    if (document.isSceneSelected(scene)) {
        if (MockupDocument::SceneList selected = document.selectedScenes(); !selected.empty())
            return selected;
    }
    // The reference is matched by address to get the shared pointer that the result needs; a scene
    // outside the document gives an empty list.
    for (const auto& candidate : document.scenes.get()) {
        if (candidate.get() == &scene)
            return { candidate };
    }
    return {};
}

MockupScene::LayerList sceneTreeLayerTargets(const MockupDocument& document, const SceneLayer& layer)
{
    if (document.selectedLayerIDs.get().contains(layer.id())) {
        if (MockupScene::LayerList selected = document.selectedLayers(); !selected.empty())
            return selected;
    }
    return { layer };
}

} // namespace tolvo
