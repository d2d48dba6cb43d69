#include "persistence/DocumentRestore.h"

#include "data/UniqueName.h"
#include "model/DeviceSpec.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"

namespace tolvo {

namespace {

// The device a file names, or the first phone of the catalog when this version has no such model.
DeviceSpec deviceSpec(const std::string& identifier)
{
    if (auto spec = DeviceSpec::withIdentifier(identifier))
        return *spec;
    return *DeviceSpec::withIdentifier("iphone-18-pro-max");
}

std::vector<DataField> uniquelyNamedFields(const std::vector<DataField>& fields)
{
    std::vector<DataField> result;
    result.reserve(fields.size());
    const std::string fallback = localized("field");
    for (DataField field : fields) {
        std::unordered_set<std::string> taken;
        for (const DataField& earlier : result) {
            if (earlier.id != field.id)
                taken.insert(earlier.name);
        }
        field.name = uniqueName(field.name, fallback, taken);
        result.push_back(std::move(field));
    }
    return result;
}

} // namespace

std::optional<SceneLayer> layerFromRecord(const LayerRecord& record, MockupDocument& document)
{
    if (record.kind == LayerRecord::Kind::text) {
        if (!record.text)
            return std::nullopt;
        const TextRecord& text = *record.text;
        auto layer = std::make_shared<TextLayer>(text.id, text.content.withMeasuredHeightWhenUnstored(), text.center);
        layer->customName.set(text.name);
        layer->isVisible.set(text.isVisible);
        layer->isLocked.set(text.isLocked);
        layer->link.set(text.link);
        return SceneLayer(std::move(layer));
    }
    if (!record.device)
        return std::nullopt;
    const DeviceRecord& device = *record.device;
    auto layer = std::make_shared<DeviceLayer>(device.id, deviceSpec(device.model), device.transform, device.appearance);
    layer->customName.set(device.name);
    layer->isVisible.set(device.isVisible);
    layer->isLocked.set(device.isLocked);
    layer->screenFinish.set(device.screenFinish);
    layer->screenSource.set(device.screenSource);
    layer->screenImage.set(device.screenImage ? document.assetIncludingArchive(*device.screenImage) : std::nullopt);
    layer->screenLink.set(device.screenLink);
    return SceneLayer(std::move(layer));
}

std::shared_ptr<MockupScene> sceneFromRecord(const SceneRecord& record, MockupDocument& document, const std::unordered_set<UUID>& modeIDs)
{
    MockupScene::LayerList layers;
    for (const LayerRecord& layerRecord : record.layers) {
        if (auto layer = layerFromRecord(layerRecord, document))
            layers.push_back(std::move(*layer));
    }
    auto scene = std::make_shared<MockupScene>(record.id, record.name, record.background, record.lighting, std::move(layers), record.position, record.size);
    scene->rowLink.set(record.rowLink);
    scene->isVisible.set(record.isVisible.value_or(true));
    scene->isLocked.set(record.isLocked.value_or(false));
    scene->rulerGuides.set(record.guides.value_or(std::vector<SceneGuide> {}));
    if (record.forks) {
        for (const ForkRecord& fork : *record.forks) {
            if (!modeIDs.contains(fork.modeID))
                continue;
            if (auto layer = layerFromRecord(fork.layer, document))
                scene->setFork(*layer, fork.modeID);
        }
    }
    return scene;
}

void applyRecord(MockupDocument& document, const DocumentRecord& stored)
{
    const DocumentRecord record = stored.migratingModes();
    // A text being edited in place stays open when its layer comes back under its id, as it
    // does when the typing in it is undone.
    std::vector<std::pair<UUID, UUID>> editedTexts;
    for (const auto& scene : document.scenes.get()) {
        for (const SceneLayer& layer : scene->layers()) {
            if (const TextLayer* text = layer.textLayer(); text && text->isEditing.get())
                editedTexts.emplace_back(scene->id, layer.id());
        }
    }
    // A missing active mode becomes a new id, which no mode has, so the first mode is active.
    document.modes->restore(record.modes.value_or(std::vector<DataMode> {}), record.activeModeID.value_or(UUID()));
    std::unordered_set<UUID> modeIDs;
    for (const DataMode& mode : document.modes->modes.get())
        modeIDs.insert(mode.id);

    MockupDocument::SceneList scenes;
    scenes.reserve(record.scenes.size());
    for (const SceneRecord& scene : record.scenes)
        scenes.push_back(sceneFromRecord(scene, document, modeIDs));

    MockupDocument::CollectionList collections;
    std::vector<ImageAsset> images;
    std::unordered_set<UUID> imageIDs;
    for (const CollectionRecord& collection : record.collections) {
        for (const DataRow& row : collection.rows) {
            for (const auto& [fieldID, modes] : row.values) {
                for (const auto& [modeID, value] : modes) {
                    const auto imageID = value.imageID();
                    if (!imageID || !imageIDs.insert(*imageID).second)
                        continue;
                    if (auto image = document.assetIncludingArchive(*imageID))
                        images.push_back(std::move(*image));
                }
            }
        }
        collections.push_back(std::make_shared<DataCollection>(collection.id, collection.name, document.modes,
            uniquelyNamedFields(collection.fields), collection.rows));
    }

    document.restore(std::move(scenes), std::move(collections), images);
    // Linked layers show their cells at once, before the first save snapshot or redraw.
    document.applyLinks();
    for (const auto& [sceneID, layerID] : editedTexts) {
        const auto scene = document.scene(sceneID);
        const auto layer = scene ? scene->findLayer(layerID) : std::nullopt;
        if (TextLayer* text = layer ? layer->textLayer() : nullptr)
            text->isEditing.set(true);
    }
}

std::shared_ptr<MockupDocument> fromRecord(const DocumentRecord& record, const std::vector<ImageAsset>& images)
{
    auto document = std::make_shared<MockupDocument>(MockupDocument::SceneList {});
    for (const ImageAsset& image : images)
        document->assetArchive.insert_or_assign(image.id, image);
    applyRecord(*document, record);
    return document;
}

} // namespace tolvo
