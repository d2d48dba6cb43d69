#include "data/CollectionMerge.h"

#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

namespace tolvo {

std::optional<UUID> CollectionMerge::targetField(const UUID& sourceFieldID) const
{
    for (const auto& [source, target] : fieldMap) {
        if (source == sourceFieldID)
            return target;
    }
    return std::nullopt;
}

std::string CollectionMerge::summary() const
{
    std::vector<std::string> sentences;
    if (modeNames.size() == 1)
        sentences.push_back(localized("Adds “%@” as a mode, matching rows by position.", modeNames.front()));
    else
        sentences.push_back(localized("Adds %@ as modes, matching rows by position.", localizedList(modeNames)));

    const std::int64_t extraRows = sourceRowCount - targetRowCount;
    if (extraRows == 1)
        sentences.push_back(localized("1 extra row is added at the end."));
    else if (extraRows > 1)
        sentences.push_back(localized("%lld extra rows are added at the end.", extraRows));
    else if (extraRows == -1)
        sentences.push_back(localized("The last row has no value in the new mode yet and shows the base mode."));
    else if (extraRows < -1)
        sentences.push_back(localized("The last %lld rows have no values in the new mode yet and show the base mode.", -extraRows));

    if (!fieldsMatchedByName.empty())
        sentences.push_back(localized("Matched by name: %@.", localizedList(fieldsMatchedByName)));
    if (!unmatchedFields.empty())
        sentences.push_back(localized("No matching field, so not merged: %@.", localizedList(unmatchedFields)));
    if (layerCount + sceneCount > 0)
        sentences.push_back(localized("^[%lld layer](inflect: true) and ^[%lld scene](inflect: true) linked to it move over.", layerCount, sceneCount));

    return joined(sentences, " ");
}

} // namespace tolvo
