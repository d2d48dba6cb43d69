#include "persistence/DocumentSnapshot.h"

#include "model/MockupDocument.h"

namespace tolvo {

namespace {

std::optional<ImageAsset> findImage(const MockupDocument& document, const UUID& id)
{
    const auto& assets = document.assets.get();
    if (const auto it = assets.find(id); it != assets.end())
        return it->second;
    if (const auto it = document.assetArchive.find(id); it != document.assetArchive.end())
        return it->second;
    return std::nullopt;
}

SceneRecord makeSceneRecord(MockupDocument& document, const MockupScene& scene, std::set<UUID>& usedImages)
{
    SceneRecord record;
    record.id = scene.id;
    record.name = scene.name.get();
    record.position = scene.position.get();
    record.size = scene.size.get();
    record.background = scene.background.get();
    record.lighting = scene.lighting.get();
    record.rowLink = scene.rowLink.get();
    if (!scene.isVisible.get())
        record.isVisible = false;
    if (scene.isLocked.get())
        record.isLocked = true;
    for (const SceneLayer& layer : scene.baseLayers.get())
        record.layers.push_back(makeLayerRecord(document, layer, usedImages));
    if (const auto& guides = scene.rulerGuides.get(); !guides.empty())
        record.guides = guides;
    record.forks = makeForkRecords(document, scene, usedImages);
    return record;
}

} // namespace

LayerRecord makeLayerRecord(MockupDocument& document, const SceneLayer& layer, std::set<UUID>& usedImages)
{
    if (const TextLayer* text = layer.textLayer()) {
        return LayerRecord::makeText(TextRecord { text->id, text->customName.get(), text->isVisible.get(), text->isLocked.get(),
            text->content.get(), text->center.get(), text->link.get() });
    }
    const DeviceLayer& device = *layer.deviceLayer();
    DeviceRecord record;
    record.id = device.id;
    record.name = device.customName.get();
    record.isVisible = device.isVisible.get();
    record.isLocked = device.isLocked.get();
    record.model = device.spec.get().identifier;
    record.transform = device.transform.get();
    record.appearance = device.appearance.get();
    record.screenFinish = device.screenFinish.get();
    record.screenSource = device.screenSource.get();
    if (const auto& image = device.screenImage.get()) {
        record.screenImage = image->id;
        usedImages.insert(image->id);
        document.assetArchive.insert_or_assign(image->id, *image);
    }
    record.screenLink = device.screenLink.get();
    return LayerRecord::makeDevice(std::move(record));
}

std::optional<std::vector<ForkRecord>> makeForkRecords(MockupDocument& document, const MockupScene& scene, std::set<UUID>& usedImages)
{
    std::vector<ForkRecord> records;
    const MockupScene::ForkMap& forks = scene.forks.get();
    for (const DataMode& mode : document.modes->modes.get()) {
        const auto copies = forks.find(mode.id);
        if (copies == forks.end() || copies->second.empty())
            continue;
        for (const SceneLayer& base : scene.baseLayers.get()) {
            if (const auto copy = copies->second.find(base.id()); copy != copies->second.end())
                records.push_back(ForkRecord { mode.id, makeLayerRecord(document, copy->second, usedImages) });
        }
    }
    if (records.empty())
        return std::nullopt;
    return records;
}

DocumentRecord makeRecord(MockupDocument& document)
{
    // Ordered by the id's bytes, which is the order of their upper-case text as well.
    std::set<UUID> usedImages;
    DocumentRecord record;
    for (const auto& scene : document.scenes.get())
        record.scenes.push_back(makeSceneRecord(document, *scene, usedImages));
    for (const auto& collection : document.collections.get()) {
        const std::vector<DataRow>& rows = collection->rows.get();
        for (const DataRow& row : rows) {
            for (const auto& [fieldID, modes] : row.values) {
                for (const auto& [modeID, value] : modes) {
                    if (const auto imageID = value.imageID())
                        usedImages.insert(*imageID);
                }
            }
        }
        record.collections.push_back(CollectionRecord { collection->id, collection->name.get(), std::nullopt, std::nullopt, collection->fields.get(), rows });
    }
    for (const UUID& id : usedImages) {
        if (const auto image = findImage(document, id))
            record.assets.push_back(AssetRecord { id, image->name, ImageAsset::storedExtension(image->fileExtension) });
    }
    record.modes = document.modes->modes.get();
    record.activeModeID = document.modes->activeMode().id;
    return record;
}

std::vector<ImageAsset> assetsForRecord(const MockupDocument& document, const DocumentRecord& record)
{
    std::vector<ImageAsset> images;
    images.reserve(record.assets.size());
    for (const AssetRecord& asset : record.assets) {
        if (auto image = findImage(document, asset.id))
            images.push_back(std::move(*image));
    }
    return images;
}

} // namespace tolvo
