#include "model/MockupDocument.h"

#include "platform/mainqueue/MainQueue.h"
#include "platform/observation/ObservationTracking.h"

#include <filesystem>

namespace tolvo {

namespace {

void applyTextLink(const MockupDocument& document, TextLayer& layer, const MockupScene& scene)
{
    const auto& link = layer.link.get();
    if (!link)
        return;
    const auto status = document.linkStatus(*link, scene);
    const std::string* text = status.text();
    // An empty cell, a broken link or an image keeps the layer's own text. The text is compared
    // without registering a read: the link observation must never see what it writes.
    if (!text || layer.content.peek().text == *text)
        return;
    layer.content.mutate([&](TextContent& content) { content.text = *text; });
}

void applyScreenLink(const MockupDocument& document, DeviceLayer& layer, const MockupScene& scene)
{
    std::optional<ImageAsset> image;
    if (const auto& link = layer.screenLink.get()) {
        const auto status = document.linkStatus(*link, scene);
        if (const DataValue* value = status.value()) {
            if (const auto id = value->imageID())
                image = document.asset(*id);
        }
    }
    const auto& shown = layer.linkedScreenImage.peek();
    const bool same = image.has_value() == shown.has_value() && (!image || image->id == shown->id);
    if (!same)
        layer.linkedScreenImage.set(std::move(image));
}

} // namespace

void MockupDocument::applyLinks()
{
    // A copy of the list: writing layers never changes it, but a caller's observer might.
    const SceneList scenes = this->scenes.get();
    for (const auto& scene : scenes) {
        for (const auto& layer : scene->layers()) {
            if (TextLayer* text = layer.textLayer())
                applyTextLink(*this, *text, *scene);
            else if (DeviceLayer* device = layer.deviceLayer())
                applyScreenLink(*this, *device, *scene);
        }
    }
}

void MockupDocument::trackLinkInputs() const
{
    for (const auto& scene : scenes.get()) {
        scene->rowLink.get();
        for (const auto& layer : scene->layers()) {
            if (const TextLayer* text = layer.textLayer())
                text->link.get();
            else if (const DeviceLayer* device = layer.deviceLayer())
                device->screenLink.get();
        }
    }
    for (const auto& collection : collections.get()) {
        collection->modeSet.get()->modes.get();
        collection->modeSet.get()->activeModeID.get();
        collection->fields.get();
        collection->rows.get();
    }
    assets.get();
}

void MockupDocument::observeLinks()
{
    std::weak_ptr<int> alive = m_lifetime;
    withObservationTracking([this] { trackLinkInputs(); },
        [this, alive] {
            // Called at the first change, before it is stored: the work waits for a later turn
            // of the main loop, which sees this change and every other one made meanwhile.
            MainQueue::post([this, alive] {
                if (alive.expired())
                    return;
                applyLinks();
                if (alive.expired())
                    return;
                observeLinks();
            });
        });
}

void MockupDocument::startLinkSync()
{
    if (isSyncingLinks)
        return;
    isSyncingLinks = true;
    applyLinks();
    observeLinks();
}

bool MockupDocument::setLinkedText(const std::string& text, TextLayer& layer, const MockupScene& scene)
{
    layer.content.mutate([&](TextContent& content) { content.text = text; });
    if (!canWriteLinkedText(layer, scene))
        return false;
    const DataLink& link = *layer.link.get();
    collection(link.collectionID)->setValue(DataValue::text(text), *resolvedRowID(link, scene), link.fieldID);
    return true;
}

bool MockupDocument::canWriteLinkedText(const TextLayer& layer, const MockupScene& scene) const
{
    const auto& link = layer.link.get();
    if (!link)
        return false;
    const auto collection = this->collection(link->collectionID);
    if (!collection)
        return false;
    const auto field = collection->field(link->fieldID);
    if (!field || field->type == DataFieldType::image)
        return false;
    const auto rowID = resolvedRowID(*link, scene);
    return rowID && collection->row(*rowID);
}

std::vector<std::string> MockupDocument::overflowingCells(const TextLayer& layer) const
{
    std::vector<std::string> labels;
    const auto& link = layer.link.get();
    if (!link)
        return labels;
    const auto collection = this->collection(link->collectionID);
    const auto field = collection ? collection->field(link->fieldID) : std::nullopt;
    if (!field || field->type == DataFieldType::image)
        return labels;

    std::shared_ptr<MockupScene> shownIn;
    for (const auto& scene : scenes.get()) {
        if (scene->findLayer(layer.id)) {
            shownIn = scene;
            break;
        }
    }

    const auto modes = this->modes->modes.get();
    const UUID baseModeID = modes.front().id;
    for (const DataRow& row : collection->rows.get()) {
        for (const DataMode& mode : modes) {
            const DataValue own = collection->value(row.id, link->fieldID, mode.id);
            const DataValue value = own.isEmpty() ? collection->value(row.id, link->fieldID, baseModeID) : own;
            const std::string* text = value.asText();
            if (!text || text->empty())
                continue;
            const bool isBase = mode.id == baseModeID;
            const bool customized = shownIn && shownIn->hasFork(layer.id, mode.id);
            if (!isBase && !customized && !(field->isLocalized && !own.isEmpty()))
                continue;

            TextContent content = layer.content.get();
            if (shownIn) {
                for (const auto& candidate : shownIn->layersForMode(isBase ? std::nullopt : std::optional(mode.id))) {
                    if (candidate.id() == layer.id) {
                        if (const TextLayer* shown = candidate.textLayer())
                            content = shown->content.get();
                        break;
                    }
                }
            }
            content.text = *text;
            if (!content.isOverflowing())
                continue;
            std::string label = collection->rowTitle(row.id);
            if (modes.size() > 1)
                label += " \u00B7 " + mode.name;
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

void MockupDocument::importCellImage(const std::string& path, DataCollection& collection, const UUID& rowID, const UUID& fieldID)
{
    // Reads only a local regular file of bounded size; throws the load error naming the file.
    ImageAsset image = ImageAsset::fromFile(std::filesystem::path(path));
    const UUID id = image.id;
    addAsset(image);
    collection.setValue(DataValue::image(id), rowID, fieldID);
    pruneAssets();
}

} // namespace tolvo
