#include "model/MockupDocument.h"

#include "platform/localized/Localized.h"
#include "platform/mainqueue/MainQueue.h"
#include "platform/observation/ObservationTracking.h"

#include <filesystem>

namespace tolvo {

std::optional<UUID> MockupDocument::resolvedRowID(const DataLink& link, const MockupScene& scene) const
{
    if (link.rowID)
        return link.rowID;
    const auto& rowLink = scene.rowLink.get();
    if (!rowLink || rowLink->collectionID != link.collectionID)
        return std::nullopt;
    return rowLink->rowID;
}

DataLinkStatus MockupDocument::linkStatus(const DataLink& link, const MockupScene& scene) const
{
    const auto collection = this->collection(link.collectionID);
    if (!collection)
        return DataLinkStatus::missingCollection();
    if (!collection->field(link.fieldID))
        return DataLinkStatus::missingField();
    const auto rowID = resolvedRowID(link, scene);
    if (!rowID)
        return DataLinkStatus::noSceneRow();
    if (!collection->row(*rowID))
        return DataLinkStatus::missingRow();
    DataValue value = collection->value(*rowID, link.fieldID);
    if (value.isEmpty())
        value = collection->value(*rowID, link.fieldID, collection->modeSet.get()->baseMode().id);
    if (value.isEmpty())
        return DataLinkStatus::empty();
    return DataLinkStatus::linked(std::move(value), collection->isFallback(*rowID, link.fieldID));
}

std::string MockupDocument::linkTitle(const DataLink& link) const
{
    const auto collection = this->collection(link.collectionID);
    const auto field = collection ? collection->field(link.fieldID) : std::nullopt;
    return (collection ? collection->name.get() : localized("Missing")) + " \u203A " + (field ? field->name : localized("missing"));
}

std::optional<std::string> MockupDocument::rowLinkMessage(const SceneRowLink& rowLink) const
{
    const auto collection = this->collection(rowLink.collectionID);
    if (!collection)
        return localized("The linked collection was deleted, so layers that follow the scene keep their own content.");
    if (!collection->row(rowLink.rowID))
        return localized("The linked row was deleted, so layers that follow the scene keep their own content.");
    return std::nullopt;
}

std::int64_t MockupScene::countLayersFollowingRow() const
{
    const auto& rowLink = this->rowLink.get();
    if (!rowLink)
        return 0;
    std::int64_t count = 0;
    for (const auto& layer : layers()) {
        const auto link = layer.link();
        if (link && link->followsSceneRow() && link->collectionID == rowLink->collectionID)
            ++count;
    }
    return count;
}

} // namespace tolvo
