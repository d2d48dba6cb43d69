#include "model/MockupDocument.h"

#include "platform/localized/Localized.h"

namespace tolvo {

MockupDocument::MockupDocument(std::optional<SceneList> initial)
    : scenes(this)
    , selectedSceneID(this)
    , selectedLayerID(this)
    , selectedSceneIDs(this)
    , selectedLayerIDs(this)
    , modes(std::make_shared<DocumentModes>())
    , pendingFork(this)
    , collections(this)
    , selectedCollectionID(this)
    , selectedRowIDs(this)
    , assets(this)
    , openEditSessions(this, 0)
{
    if (initial)
        scenes.set(std::move(*initial));
    else
        scenes.set({ std::make_shared<MockupScene>(localized("Scene 1"), Point { 0, 0 }) });
    const auto& list = scenes.peek();
    if (list.empty())
        select(std::nullopt, std::nullopt);
    else
        select(list.front()->id, topLayerID(*list.front()));
}

std::optional<UUID> MockupDocument::topLayerID(const MockupScene& scene) const
{
    const auto layers = scene.layers();
    if (layers.empty())
        return std::nullopt;
    return layers.back().id();
}

std::optional<std::size_t> MockupDocument::sceneIndex(std::optional<UUID> id) const
{
    if (!id)
        return std::nullopt;
    const SceneList& list = scenes.get();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id == *id)
            return i;
    }
    return std::nullopt;
}

std::shared_ptr<MockupScene> MockupDocument::scene(std::optional<UUID> id) const
{
    if (auto index = sceneIndex(id))
        return scenes.get()[*index];
    return nullptr;
}

std::shared_ptr<DataCollection> MockupDocument::collection(std::optional<UUID> id) const
{
    if (!id)
        return nullptr;
    for (const auto& collection : collections.get()) {
        if (collection->id == *id)
            return collection;
    }
    return nullptr;
}

std::optional<ImageAsset> MockupDocument::asset(std::optional<UUID> id) const
{
    if (!id)
        return std::nullopt;
    const AssetMap& images = assets.get();
    if (auto it = images.find(*id); it != images.end())
        return it->second;
    return std::nullopt;
}

void MockupDocument::addAsset(const ImageAsset& image)
{
    assets.mutate([&](AssetMap& images) { images.insert_or_assign(image.id, image); });
    assetArchive.insert_or_assign(image.id, image);
}

void MockupDocument::pruneAssets()
{
    std::unordered_set<UUID> referenced;
    for (const auto& collection : collections.get())
        referenced.merge(collection->referencedImageIDs());
    AssetMap kept;
    for (const auto& [id, image] : assets.get()) {
        if (referenced.contains(id))
            kept.emplace(id, image);
    }
    assets.set(std::move(kept));
}

std::optional<ImageAsset> MockupDocument::assetIncludingArchive(const UUID& id) const
{
    if (auto image = asset(id))
        return image;
    if (auto it = assetArchive.find(id); it != assetArchive.end())
        return it->second;
    return std::nullopt;
}

void MockupDocument::applyActiveMode()
{
    const std::optional<UUID> target = modes->isBaseModeActive() ? std::nullopt : std::optional<UUID>(modes->activeMode().id);
    for (const auto& scene : scenes.get())
        scene->shownModeID.set(target);
}

} // namespace tolvo
