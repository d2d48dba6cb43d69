#include "data/CollectionMerge.h"
#include "model/MockupDocument.h"

#include <QString>
#include <algorithm>

namespace tolvo {

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

bool mapsTo(const CollectionMerge::FieldMap& map, const UUID& targetFieldID)
{
    return std::any_of(map.begin(), map.end(), [&](const auto& entry) { return entry.second == targetFieldID; });
}

void pairFields(const DataCollection& source, const DataCollection& target, CollectionMerge& plan)
{
    for (const DataField& field : source.fields.get()) {
        // A pair by id stands even when an earlier field already took that target field by name.
        if (const auto sameID = target.field(field.id); sameID && isCompatible(sameID->type, field.type)) {
            plan.fieldMap.emplace_back(field.id, sameID->id);
            continue;
        }
        const auto& candidates = target.fields.get();
        const auto byName = std::find_if(candidates.begin(), candidates.end(), [&](const DataField& candidate) {
            return sameNameIgnoringCase(candidate.name, field.name) && isCompatible(candidate.type, field.type)
                && !mapsTo(plan.fieldMap, candidate.id);
        });
        if (byName != candidates.end()) {
            plan.fieldMap.emplace_back(field.id, byName->id);
            plan.fieldsMatchedByName.push_back(byName->name);
        } else {
            plan.unmatchedFields.push_back(field.name);
        }
    }
}

// Whether some non-empty source value of field `sourceField` differs from what the target shows
// in the same row of `targetField`, or has no target row to go with.
bool sourceDiffers(const DataCollection& source, const DataCollection& target, const UUID& sourceField, const UUID& targetField)
{
    const auto& sourceRows = source.rows.get();
    const auto& targetRows = target.rows.get();
    for (std::size_t i = 0; i < sourceRows.size(); ++i) {
        const std::optional<DataValue> shown = i < targetRows.size()
            ? std::optional<DataValue>(shownValue(target, targetRows[i].id, targetField))
            : std::nullopt;
        for (const DataMode& mode : source.modeSet.get()->modes.get()) {
            const DataValue value = source.value(sourceRows[i].id, sourceField, mode.id);
            if (!value.isEmpty() && (!shown || *shown != value))
                return true;
        }
    }
    return false;
}

} // namespace

DataValue shownValue(const DataCollection& collection, const UUID& rowID, const UUID& fieldID)
{
    const DataValue value = collection.value(rowID, fieldID);
    return value.isEmpty() ? collection.value(rowID, fieldID, collection.modeSet.get()->baseMode().id) : value;
}

CollectionLinkCount countLinks(const MockupDocument& document, const UUID& collectionID)
{
    CollectionLinkCount count;
    for (const auto& scene : document.scenes.get()) {
        for (const SceneLayer& layer : scene->layers()) {
            const auto link = layer.link();
            if (link && link->collectionID == collectionID)
                ++count.layers;
        }
        const auto rowLink = scene->rowLink.get();
        if (rowLink && rowLink->collectionID == collectionID)
            ++count.scenes;
    }
    return count;
}

std::optional<CollectionMerge> MockupDocument::planMerge(const DataCollection& source, const DataCollection& target) const
{
    if (source.id == target.id)
        return std::nullopt;
    CollectionMerge plan;
    plan.sourceID = source.id;
    plan.targetID = target.id;
    pairFields(source, target, plan);
    plan.modeNames = { source.name.get() };

    for (const auto& [sourceField, targetField] : plan.fieldMap) {
        const auto field = target.field(targetField);
        if (!field || field->isLocalized)
            continue;
        const bool listed = std::find(plan.fieldsToLocalize.begin(), plan.fieldsToLocalize.end(), targetField) != plan.fieldsToLocalize.end();
        if (!listed && sourceDiffers(source, target, sourceField, targetField))
            plan.fieldsToLocalize.push_back(targetField);
    }

    const CollectionLinkCount links = countLinks(*this, source.id);
    plan.layerCount = links.layers;
    plan.sceneCount = links.scenes;

    plan.sourceRowCount = static_cast<std::int64_t>(source.rows.get().size());
    plan.targetRowCount = static_cast<std::int64_t>(target.rows.get().size());
    return plan;
}

} // namespace tolvo
