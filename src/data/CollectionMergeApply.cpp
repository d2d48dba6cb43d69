#include "data/CollectionMerge.h"
#include "model/MockupDocument.h"

#include <unordered_map>

namespace tolvo {

namespace {

using IDMap = std::unordered_map<UUID, UUID>;

std::optional<UUID> lookUp(const IDMap& map, const UUID& key)
{
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<UUID>(it->second);
}

void copyValues(const DataCollection& source, DataCollection& target, const CollectionMerge& plan, const IDMap& rowMap, const IDMap& modeMap)
{
    const auto sourceModes = source.modeSet.get()->modes.get();
    for (const DataRow& row : source.rows.get()) {
        const UUID targetRow = rowMap.at(row.id);
        for (const auto& [sourceField, targetField] : plan.fieldMap) {
            const auto field = target.field(targetField);
            if (!field)
                continue;
            for (const DataMode& mode : sourceModes) {
                const DataValue value = source.value(row.id, sourceField, mode.id);
                const auto targetMode = lookUp(modeMap, mode.id);
                if (value.isEmpty() || !targetMode)
                    continue;
                if (field->isLocalized)
                    target.setValue(value, targetRow, targetField, *targetMode);
                else if (shownValue(target, targetRow, targetField).isEmpty())
                    target.setValue(value, targetRow, targetField);
            }
        }
    }
}

// The link moved from the source to the target; none when its field was not merged. A fixed row
// the merge does not know becomes the scene's row.
std::optional<DataLink> repointed(const std::optional<DataLink>& link, const CollectionMerge& plan, const IDMap& rowMap)
{
    if (!link || link->collectionID != plan.sourceID)
        return link;
    const auto field = plan.targetField(link->fieldID);
    if (!field)
        return std::nullopt;
    return DataLink { plan.targetID, *field, link->rowID ? lookUp(rowMap, *link->rowID) : std::nullopt };
}

void repointLinks(MockupScene& scene, const CollectionMerge& plan, const IDMap& rowMap)
{
    if (const auto rowLink = scene.rowLink.get(); rowLink && rowLink->collectionID == plan.sourceID) {
        const auto row = lookUp(rowMap, rowLink->rowID);
        scene.rowLink.set(row ? std::optional<SceneRowLink>(SceneRowLink { plan.targetID, *row }) : std::nullopt);
    }
    for (const SceneLayer& layer : scene.layers()) {
        if (TextLayer* text = layer.textLayer()) {
            text->link.set(repointed(text->link.get(), plan, rowMap));
            continue;
        }
        DeviceLayer& device = *layer.deviceLayer();
        device.screenLink.set(repointed(device.screenLink.get(), plan, rowMap));
        if (!device.screenLink.get() && device.screenSource.get() == ScreenSource::linked) {
            device.linkedScreenImage.set(std::nullopt);
            device.screenSource.set(device.screenImage.get() ? ScreenSource::screenshot : ScreenSource::wallpaper);
        }
    }
}

} // namespace

DataMode MockupDocument::findOrAddMode(std::string_view name)
{
    if (auto existing = modes->modeNamed(name))
        return *existing;
    return addMode(name, std::nullopt, UUID());
}

void MockupDocument::applyMerge(const CollectionMerge& plan)
{
    const auto source = collection(plan.sourceID);
    const auto target = collection(plan.targetID);
    if (!source || !target || source == target)
        return;
    const CollectionLinkCount targetLinks = countLinks(*this, target->id);
    const bool targetWasInUse = targetLinks.layers + targetLinks.scenes > 0;

    for (const UUID& fieldID : plan.fieldsToLocalize)
        target->setFieldLocalized(true, fieldID);

    // Rows pair by position; the source's extra rows are appended to the target in order.
    IDMap rowMap;
    const auto sourceRows = source->rows.get();
    for (std::size_t i = 0; i < sourceRows.size(); ++i) {
        const auto& targetRows = target->rows.get();
        if (i < targetRows.size()) {
            rowMap.emplace(sourceRows[i].id, targetRows[i].id);
        } else {
            const DataRow added { UUID(), {} };
            target->insertRow(added);
            rowMap.emplace(sourceRows[i].id, added.id);
        }
    }

    // Every mode keeps its values, except the base mode's, which go to the merge mode.
    IDMap modeMap;
    for (const DataMode& mode : source->modeSet.get()->modes.get())
        modeMap.emplace(mode.id, mode.id);
    const UUID baseModeID = modes->baseMode().id;
    std::optional<DataMode> mergeMode;
    if (!plan.modeNames.empty()) {
        mergeMode = findOrAddMode(plan.modeNames.front());
        modeMap.insert_or_assign(baseModeID, mergeMode->id);
    }

    copyValues(*source, *target, plan, rowMap, modeMap);
    for (const auto& scene : scenes.get())
        repointLinks(*scene, plan, rowMap);

    // Show the new mode when the merge is what first links anything to the target.
    if (!targetWasInUse && plan.layerCount + plan.sceneCount > 0 && mergeMode) {
        modes->selectMode(mergeMode->id);
        applyActiveMode();
    }
    deleteCollection(source->id);
    selectCollection(*target);
    applyLinks();
}

} // namespace tolvo
