/*
 * Resolves and edits a scene's layer stack. The base layers alone decide order and membership; a
 * mode only replaces single layers with customized copies that carry the same ids. Readers go
 * through layersForMode, which merges the two, while order changes and insertions work on the
 * merged list and hand it to setLayers, which turns copies back into base layers. pruneForks then
 * removes copies whose base layer has gone.
 */
#include "model/MockupScene.h"

#include <algorithm>
#include <unordered_map>

namespace tolvo {

MockupScene::LayerList MockupScene::layers() const
{
    return layersForMode(shownModeID.get());
}

// Without a mode, or when the mode has no customized layers, this is the base stack. Otherwise
// each base layer is swapped for its copy where one exists, so positions and ids are the same in
// every mode.
MockupScene::LayerList MockupScene::layersForMode(std::optional<UUID> modeID) const
{
    if (!modeID)
        return baseLayers.get();
    const ForkMap& all = forks.get();
    const auto entry = all.find(*modeID);
    if (entry == all.end() || entry->second.empty())
        return baseLayers.get();
    LayerList resolved;
    resolved.reserve(baseLayers.get().size());
    for (const SceneLayer& base : baseLayers.get()) {
        const auto fork = entry->second.find(base.id());
        resolved.push_back(fork != entry->second.end() ? fork->second : base);
    }
    return resolved;
}

void MockupScene::setLayers(const LayerList& list)
{
    // The pointers refer to elements of the stored base list, so they must be used up before
    // baseLayers is set below.
    std::unordered_map<UUID, const SceneLayer*> current;
    for (const SceneLayer& layer : baseLayers.get())
        current.emplace(layer.id(), &layer);
    LayerList rebuilt;
    rebuilt.reserve(list.size());
    for (const SceneLayer& layer : list) {
        const auto base = current.find(layer.id());
        // A known id always yields the stored base layer, so a customized copy in the list cannot
        // overwrite it. An unknown id is a new layer and is taken as given.
        rebuilt.push_back(base != current.end() ? *base->second : layer);
    }
    baseLayers.set(std::move(rebuilt));
    pruneForks();
}

void MockupScene::pruneForks()
{
    if (forks.get().empty())
        return;
    std::unordered_set<UUID> baseIDs;
    for (const SceneLayer& layer : baseLayers.get())
        baseIDs.insert(layer.id());
    // The affected modes are collected first because erasing a mode while looping over the map
    // would invalidate the loop. Modes with nothing to drop are not mutated.
    std::vector<UUID> staleModes;
    for (const auto& [modeID, entry] : forks.get()) {
        if (std::any_of(entry.begin(), entry.end(), [&](const auto& pair) { return !baseIDs.contains(pair.first); }))
            staleModes.push_back(modeID);
    }
    for (const UUID& modeID : staleModes) {
        forks.mutate([&](ForkMap& all) {
            auto& entry = all.at(modeID);
            std::erase_if(entry, [&](const auto& pair) { return !baseIDs.contains(pair.first); });
            // A mode left without customized layers loses its entry instead of keeping an empty
            // one.
            if (entry.empty())
                all.erase(modeID);
        });
    }
}

// The index counts from the bottom of the shown stack. It also fits baseLayers, since
// layersForMode keeps the positions.
std::optional<std::size_t> MockupScene::indexOfLayer(const UUID& layerID) const
{
    const LayerList resolved = layers();
    for (std::size_t i = 0; i < resolved.size(); ++i) {
        if (resolved[i].id() == layerID)
            return i;
    }
    return std::nullopt;
}

// Returns the layer as the shown mode has it; findBaseLayer ignores the mode.
std::optional<SceneLayer> MockupScene::findLayer(const UUID& layerID) const
{
    for (const SceneLayer& layer : layers()) {
        if (layer.id() == layerID)
            return layer;
    }
    return std::nullopt;
}

std::optional<SceneLayer> MockupScene::findBaseLayer(const UUID& layerID) const
{
    for (const SceneLayer& layer : baseLayers.get()) {
        if (layer.id() == layerID)
            return layer;
    }
    return std::nullopt;
}

bool MockupScene::hasFork(const UUID& layerID, std::optional<UUID> modeID) const
{
    if (!modeID)
        return false;
    const ForkMap& all = forks.get();
    const auto entry = all.find(*modeID);
    return entry != all.end() && entry->second.contains(layerID);
}

std::unordered_set<UUID> MockupScene::forkModeIDs(const UUID& layerID) const
{
    std::unordered_set<UUID> modes;
    for (const auto& [modeID, entry] : forks.get()) {
        if (entry.contains(layerID))
            modes.insert(modeID);
    }
    return modes;
}

// The base layer comes first, then the customized copies in order of mode id. The result is empty
// for an unknown layer.
MockupScene::LayerList MockupScene::layerVariants(const UUID& layerID) const
{
    LayerList variants;
    if (auto base = findBaseLayer(layerID))
        variants.push_back(*base);
    for (const auto& [modeID, entry] : forks.get()) {
        if (auto fork = entry.find(layerID); fork != entry.end())
            variants.push_back(fork->second);
    }
    return variants;
}

// The same layer id can occur several times here, once for the base layer and once for each mode
// that customizes it.
MockupScene::LayerList MockupScene::allLayers() const
{
    LayerList all = baseLayers.get();
    for (const auto& [modeID, entry] : forks.get()) {
        for (const auto& [layerID, fork] : entry)
            all.push_back(fork);
    }
    return all;
}

// Works on a copy of the shown stack and changes nothing in the scene, so canMoveLayers can use it
// to try a move out. Ids that are not in the stack have no effect.
MockupScene::LayerList MockupScene::reorderedLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move) const
{
    LayerList list = layers();
    const std::size_t count = list.size();
    // Besides having nothing to reorder, an empty list would make `count - 1` below wrap around.
    if (count < 2)
        return list;
    auto selected = [&](const SceneLayer& layer) { return layerIDs.contains(layer.id()); };
    switch (move) {
    case LayerMove::forward:
        // Runs from the top down so that adjacent selected layers move together by one step. With
        // A, B, C and A and B selected, B passes C first, then A passes C, giving C, A, B. From
        // the bottom up, A would be stuck behind B.
        for (std::size_t i = count - 1; i-- > 0;) {
            if (selected(list[i]) && !selected(list[i + 1]))
                std::swap(list[i], list[i + 1]);
        }
        break;
    case LayerMove::backward:
        // The mirror image, from the bottom up: with B and C selected in A, B, C, first B and then
        // C passes A, giving B, C, A.
        for (std::size_t i = 1; i < count; ++i) {
            if (selected(list[i]) && !selected(list[i - 1]))
                std::swap(list[i], list[i - 1]);
        }
        break;
    case LayerMove::toFront:
        // The end of the list is the front, so unselected layers go first. The partition is
        // stable, so both groups keep their inner order: A, B, C, D with A and C selected becomes
        // B, D, A, C.
        std::stable_partition(list.begin(), list.end(), [&](const SceneLayer& l) { return !selected(l); });
        break;
    case LayerMove::toBack:
        std::stable_partition(list.begin(), list.end(), selected);
        break;
    }
    return list;
}

namespace {

// Compares ids only, so a base layer and its customized copy count as equal. Lists of different
// length are never equal.
bool sameOrder(const MockupScene::LayerList& a, const MockupScene::LayerList& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SceneLayer& x, const SceneLayer& y) { return x.id() == y.id(); });
}

} // namespace

// False when the move would leave the order as it is, for example when the selected layers are
// already at that end or none are selected.
bool MockupScene::canMoveLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move) const
{
    return !sameOrder(reorderedLayers(layerIDs, move), layers());
}

void MockupScene::moveLayers(const std::unordered_set<UUID>& layerIDs, LayerMove move)
{
    // The list may contain customized copies of the shown mode; setLayers puts their base layers
    // back in place.
    LayerList reordered = reorderedLayers(layerIDs, move);
    if (!sameOrder(reordered, layers()))
        setLayers(reordered);
}

void MockupScene::insertLayer(const SceneLayer& layer, std::optional<UUID> aboveLayerID)
{
    LayerList list = layers();
    std::optional<std::size_t> above;
    if (aboveLayerID) {
        for (std::size_t i = 0; i < list.size() && !above; ++i) {
            if (list[i].id() == *aboveLayerID)
                above = i;
        }
    }
    // Lists run bottom to top, so "above" means one index higher: above index 1 inserts at 2.
    // Without a target, or with one that is not in the stack, the layer goes on top.
    list.insert(above ? list.begin() + static_cast<std::ptrdiff_t>(*above + 1) : list.end(), layer);
    setLayers(list);
}

// Returns the mode's existing copy if there is one, so calling it again does not discard edits.
// Otherwise it copies the base layer and stores the copy; an unknown layer gives no value.
std::optional<SceneLayer> MockupScene::forkLayer(const UUID& layerID, const UUID& modeID)
{
    const ForkMap& all = forks.get();
    if (auto entry = all.find(modeID); entry != all.end()) {
        if (auto fork = entry->second.find(layerID); fork != entry->second.end())
            return fork->second;
    }
    const auto base = findBaseLayer(layerID);
    if (!base)
        return std::nullopt;
    // The copy keeps the layer's id because layersForMode matches copies to base layers by id.
    SceneLayer copy = base->copy(layerID);
    forks.mutate([&](ForkMap& map) { map[modeID].insert_or_assign(layerID, copy); });
    return copy;
}

// Replaces a copy the mode already has. A layer without a base layer is ignored, since it would
// never be shown.
void MockupScene::setFork(const SceneLayer& layer, const UUID& modeID)
{
    if (!findBaseLayer(layer.id()))
        return;
    forks.mutate([&](ForkMap& map) { map[modeID].insert_or_assign(layer.id(), layer); });
}

void MockupScene::removeFork(UUID layerID, UUID modeID)
{
    if (!hasFork(layerID, modeID))
        return;
    // hasFork has confirmed the entry, so `at` finds the mode here and on the next line. The
    // second mutation removes the mode once its last copy is gone.
    forks.mutate([&](ForkMap& map) { map.at(modeID).erase(layerID); });
    if (forks.get().at(modeID).empty())
        forks.mutate([&](ForkMap& map) { map.erase(modeID); });
}

// Swaps layers between the base stack and the old base mode. With base layers A and B and a copy
// A2 in the new mode, the base becomes A2 and B, and the old mode gets A as its customized layer.
// Entries of other modes are left alone.
void MockupScene::promoteForks(const UUID& newBaseModeID, const UUID& oldBaseModeID)
{
    const ForkMap& all = forks.get();
    const auto promoted = all.find(newBaseModeID);
    if (promoted == all.end() || promoted->second.empty()) {
        forks.mutate([&](ForkMap& map) { map.erase(newBaseModeID); });
        return;
    }
    // Copied because the stored entry is erased further down, and the rebuilt base list must not
    // depend on it.
    const std::map<UUID, SceneLayer> newBase = promoted->second;
    std::map<UUID, SceneLayer> demoted;
    if (auto old = all.find(oldBaseModeID); old != all.end())
        demoted = old->second;
    LayerList rebuilt;
    for (const SceneLayer& base : baseLayers.get()) {
        if (auto fork = newBase.find(base.id()); fork != newBase.end()) {
            rebuilt.push_back(fork->second);
            // The previous base version replaces any copy the old mode already had for this layer;
            // its copies of other layers are kept.
            demoted.insert_or_assign(base.id(), base);
        } else {
            rebuilt.push_back(base);
        }
    }
    baseLayers.set(std::move(rebuilt));
    // These copies are now the base layers themselves, so the mode no longer needs them as
    // customizations.
    forks.mutate([&](ForkMap& map) { map.erase(newBaseModeID); });
    forks.mutate([&](ForkMap& map) {
        if (demoted.empty())
            map.erase(oldBaseModeID);
        else
            map.insert_or_assign(oldBaseModeID, std::move(demoted));
    });
}

} // namespace tolvo
