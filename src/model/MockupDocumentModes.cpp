#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "platform/defaults/UserDefaults.h"

#include <algorithm>

namespace tolvo {

bool MockupDocument::requestLayerEdit(const std::vector<UUID>& layerIDs, MockupScene& scene)
{
    if (modes->isBaseModeActive())
        return true;
    const UUID modeID = modes->activeModeID.get();
    std::vector<UUID> pending;
    for (const UUID& layerID : layerIDs) {
        if (!scene.hasFork(layerID, modeID))
            pending.push_back(layerID);
    }
    if (pending.empty())
        return true;
    if (!UserDefaults::standard().boolValue(DefaultsKey::skipsForkConfirmation)) {
        // A request already waiting for the user's answer is never replaced.
        if (!pendingFork.get())
            pendingFork.set(ForkRequest { UUID(), scene.id, std::move(pending), modeID });
        return false;
    }
    for (const UUID& layerID : pending)
        scene.forkLayer(layerID, modeID);
    return true;
}

void MockupDocument::confirmPendingFork()
{
    const std::optional<ForkRequest> request = pendingFork.get();
    if (!request)
        return;
    pendingFork.set(std::nullopt);
    const auto target = scene(request->sceneID);
    if (!target)
        return;
    // The user may have switched modes while the question was shown.
    if (modes->activeModeID.get() != request->modeID || modes->isBaseModeActive())
        return;
    for (const UUID& layerID : request->layerIDs)
        target->forkLayer(layerID, request->modeID);
}

void MockupDocument::stepMode(std::int64_t offset)
{
    const std::vector<DataMode>& list = modes->modes.get();
    const auto count = static_cast<std::int64_t>(list.size());
    if (count < 2)
        return;
    const UUID activeID = modes->activeModeID.get();
    const auto active = std::find_if(list.begin(), list.end(), [&](const DataMode& mode) { return mode.id == activeID; });
    if (active == list.end())
        return;
    const std::int64_t index = active - list.begin();
    const std::int64_t target = ((index + offset % count) + count) % count;
    modes->selectMode(list[static_cast<std::size_t>(target)].id);
    applyActiveMode();
}

DataMode MockupDocument::addMode(std::string_view name, std::optional<UUID> sourceModeID, const UUID& id)
{
    const DataMode added = modes->addMode(name, id);
    if (sourceModeID && modes->mode(*sourceModeID)) {
        for (const auto& collection : collections.get())
            collection->copyModeValues(*sourceModeID, added.id);
    }
    return added;
}

bool MockupDocument::modeHasContent(const UUID& modeID) const
{
    const CollectionList& list = collections.get();
    if (std::any_of(list.begin(), list.end(), [&](const auto& collection) { return collection->hasValuesInMode(modeID); }))
        return true;
    const SceneList& all = scenes.get();
    return std::any_of(all.begin(), all.end(), [&](const auto& scene) {
        const MockupScene::ForkMap& forks = scene->forks.get();
        const auto entry = forks.find(modeID);
        return entry != forks.end() && !entry->second.empty();
    });
}

void MockupDocument::removeMode(UUID modeID)
{
    const std::vector<DataMode>& list = modes->modes.get();
    if (list.size() < 2)
        return;
    const auto removed = std::find_if(list.begin(), list.end(), [&](const DataMode& mode) { return mode.id == modeID; });
    if (removed == list.end())
        return;
    // The next mode takes over as base mode before the old base mode's content goes.
    if (removed == list.begin())
        rebaseContent(modeID, list[1].id);
    for (const auto& collection : collections.get())
        collection->removeModeValues(modeID);
    for (const auto& scene : scenes.get()) {
        if (scene->forks.get().contains(modeID))
            scene->forks.mutate([&](MockupScene::ForkMap& forks) { forks.erase(modeID); });
    }
    modes->removeMode(modeID);
    applyActiveMode();
}

void MockupDocument::rebaseContent(UUID oldBaseModeID, UUID newBaseModeID)
{
    for (const auto& collection : collections.get())
        collection->rebaseValues(oldBaseModeID, newBaseModeID);
    for (const auto& scene : scenes.get())
        scene->promoteForks(newBaseModeID, oldBaseModeID);
}

void MockupDocument::moveMode(UUID modeID, std::int64_t index)
{
    const UUID previousBaseID = modes->baseMode().id;
    modes->moveMode(modeID, index);
    const UUID baseID = modes->baseMode().id;
    if (baseID != previousBaseID)
        rebaseContent(previousBaseID, baseID);
    applyActiveMode();
}

void MockupDocument::renameLayer(const UUID& layerID, const MockupScene& scene, std::string_view name)
{
    const std::string trimmed = trimmingWhitespaceAndNewlines(name);
    for (const SceneLayer& version : scene.layerVariants(layerID)) {
        LayerModel& layer = version.model();
        // Each version is compared with its own display name: customized texts may differ.
        const bool clears = trimmed.empty() || trimmed == layer.displayName();
        layer.customName.set(clears ? std::nullopt : std::optional<std::string>(trimmed));
    }
}

void MockupDocument::setTextLayerLink(const std::optional<DataLink>& link, const UUID& layerID, const MockupScene& scene)
{
    for (const SceneLayer& version : scene.layerVariants(layerID)) {
        if (TextLayer* layer = version.textLayer())
            layer->link.set(link);
    }
}

ModeHealth MockupDocument::modeHealth(const UUID& modeID) const
{
    ModeHealth health { overflowingTextCount(modeID, false), 0 };
    const UUID baseID = modes->baseMode().id;
    if (modeID != baseID) {
        for (const auto& collection : collections.get())
            health.untranslated += collection->countUntranslated(modeID, baseID);
    }
    return health;
}

bool MockupDocument::hasOverflowingText() const
{
    const std::vector<DataMode>& list = modes->modes.get();
    return std::any_of(list.begin(), list.end(), [&](const DataMode& mode) { return overflowingTextCount(mode.id, true) > 0; });
}

std::int64_t MockupDocument::overflowingTextCount(const UUID& modeID, bool stopAtFirst) const
{
    const bool isBase = modeID == modes->baseMode().id;
    const std::optional<UUID> shown = isBase ? std::nullopt : std::optional<UUID>(modeID);
    std::int64_t count = 0;
    for (const auto& scene : scenes.get()) {
        if (!scene->isVisible.get())
            continue;
        for (const SceneLayer& layer : scene->layersForMode(shown)) {
            const TextLayer* text = layer.textLayer();
            if (!text || !text->isVisible.get())
                continue;
            std::optional<TextContent> measured;
            if (const auto link = text->link.get()) {
                if (auto linked = linkedText(*link, *scene, modeID)) {
                    measured = text->content.get();
                    measured->text = std::move(*linked);
                }
            }
            // An uncustomized layer shows its base text, which the base mode already counts.
            if (!measured && (isBase || scene->hasFork(layer.id(), modeID)))
                measured = text->content.get();
            if (!measured || !measured->isOverflowing())
                continue;
            if (stopAtFirst)
                return 1;
            ++count;
        }
    }
    return count;
}

std::optional<std::string> MockupDocument::linkedText(const DataLink& link, const MockupScene& scene, const UUID& modeID) const
{
    const auto source = collection(link.collectionID);
    if (!source)
        return std::nullopt;
    // A deleted field reads as an empty text below.
    if (const auto field = source->field(link.fieldID); field && field->type == DataFieldType::image)
        return std::nullopt;
    const auto rowID = resolvedRowID(link, scene);
    if (!rowID || !source->row(*rowID))
        return std::nullopt;
    DataValue value = source->value(*rowID, link.fieldID, modeID);
    if (value.isEmpty())
        value = source->value(*rowID, link.fieldID, source->modeSet.get()->baseMode().id);
    const std::string* text = value.asText();
    if (!text || text->empty())
        return std::nullopt;
    return *text;
}

} // namespace tolvo
