#include "data/UniqueName.h"
#include "model/IdentifiedMove.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

std::string MockupDocument::uniqueCollectionName(std::string_view proposed) const
{
    std::unordered_set<std::string> taken;
    for (const auto& collection : collections.get())
        taken.insert(collection->name.get());
    return uniqueName(proposed, localized("Collection"), taken);
}

std::shared_ptr<DataCollection> MockupDocument::addCollection(std::string_view name, const std::vector<DataField>& fields)
{
    auto added = std::make_shared<DataCollection>(UUID(), uniqueCollectionName(name), modes);
    for (const DataField& field : fields) {
        DataField copy = field;
        copy.name = added->uniqueFieldName(field.name);
        added->fields.mutate([&](auto& list) { list.push_back(std::move(copy)); });
    }
    const DataRow row { UUID(), {} };
    added->insertRow(row);
    collections.mutate([&](CollectionList& list) { list.push_back(added); });
    selectedCollectionID.set(added->id);
    selectedRowIDs.set({ row.id });
    return added;
}

std::shared_ptr<DataCollection> MockupDocument::duplicateCollection(const DataCollection& source)
{
    auto copy = source.duplicate(uniqueCollectionName(localized("%@ Copy", source.name.get())));
    collections.mutate([&](CollectionList& list) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->id == source.id; });
        list.insert(it == list.end() ? list.end() : it + 1, copy);
    });
    selectedCollectionID.set(copy->id);
    selectedRowIDs.set({});
    return copy;
}

void MockupDocument::deleteCollection(UUID collectionID)
{
    const CollectionList& list = collections.get();
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->id == collectionID; });
    if (it == list.end())
        return;
    const auto index = static_cast<std::size_t>(it - list.begin());
    collections.mutate([&](CollectionList& collections) { collections.erase(collections.begin() + static_cast<std::ptrdiff_t>(index)); });
    if (selectedCollectionID.get() == collectionID) {
        const CollectionList& remaining = collections.get();
        selectedCollectionID.set(remaining.empty() ? std::nullopt : std::optional<UUID>(remaining[std::min(index, remaining.size() - 1)]->id));
        selectedRowIDs.set({});
    }
    pruneAssets();
}

void MockupDocument::selectCollection(const DataCollection& selected)
{
    if (selectedCollectionID.get() == selected.id)
        return;
    selectedCollectionID.set(selected.id);
    selectedRowIDs.set({});
}

std::optional<DataRow> MockupDocument::selectedRow() const
{
    const auto& rows = selectedRowIDs.get();
    if (rows.size() != 1)
        return std::nullopt;
    const auto selected = collection(selectedCollectionID.get());
    return selected ? selected->row(*rows.begin()) : std::nullopt;
}

void MockupDocument::moveCollection(const UUID& collectionID, std::int64_t destination)
{
    CollectionList reordered = collections.get();
    const auto moved = moveIdentifiedElements({ collectionID }, destination, reordered,
        [](const std::shared_ptr<DataCollection>& collection) { return collection->id; });
    if (!moved.empty())
        collections.mutate([&](CollectionList& list) { list = std::move(reordered); });
}

void MockupDocument::restore(SceneList newScenes, CollectionList newCollections, const std::vector<ImageAsset>& images)
{
    scenes.set(std::move(newScenes));
    collections.set(std::move(newCollections));
    for (const auto& restored : collections.get()) {
        if (restored->modeSet.get() != modes)
            restored->modeSet.set(modes);
    }
    applyActiveMode();

    AssetMap restoredAssets;
    for (const ImageAsset& image : images) {
        restoredAssets.insert_or_assign(image.id, image);
        assetArchive.insert_or_assign(image.id, image);
    }
    assets.set(std::move(restoredAssets));

    repairSelection();

    if (const auto selected = collection(selectedCollectionID.get())) {
        std::unordered_set<UUID> rows;
        for (const DataRow& row : selected->rows.get()) {
            if (selectedRowIDs.get().contains(row.id))
                rows.insert(row.id);
        }
        selectedRowIDs.set(std::move(rows));
    } else {
        const CollectionList& list = collections.get();
        selectedCollectionID.set(list.empty() ? std::nullopt : std::optional<UUID>(list.front()->id));
        selectedRowIDs.set({});
    }
}

} // namespace tolvo
