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

namespace {

std::string mergeSummary(const CollectionMerge& plan, bool groupsCounts)
{
    auto count = [groupsCounts](std::int64_t value) { return groupsCounts ? LocalizedArgument(ShownCount(value)) : LocalizedArgument(value); };
    std::vector<std::string> sentences;
    if (plan.modeNames.size() == 1)
        sentences.push_back(localized("Adds “%@” as a mode, matching rows by position.", plan.modeNames.front()));
    else
        sentences.push_back(localized("Adds %@ as modes, matching rows by position.", localizedList(plan.modeNames)));

    const std::int64_t extraRows = plan.sourceRowCount - plan.targetRowCount;
    if (extraRows == 1)
        sentences.push_back(localized("1 extra row is added at the end."));
    else if (extraRows > 1)
        sentences.push_back(localized("%lld extra rows are added at the end.", count(extraRows)));
    else if (extraRows == -1)
        sentences.push_back(localized("The last row has no value in the new mode yet and shows the base mode."));
    else if (extraRows < -1)
        sentences.push_back(localized("The last %lld rows have no values in the new mode yet and show the base mode.", count(-extraRows)));

    if (!plan.fieldsMatchedByName.empty())
        sentences.push_back(localized("Matched by name: %@.", localizedList(plan.fieldsMatchedByName)));
    if (!plan.unmatchedFields.empty())
        sentences.push_back(localized("No matching field, so not merged: %@.", localizedList(plan.unmatchedFields)));
    if (plan.layerCount + plan.sceneCount > 0)
        sentences.push_back(localized("^[%lld layer](inflect: true) and ^[%lld scene](inflect: true) linked to it move over.", count(plan.layerCount),
            count(plan.sceneCount)));

    return joined(sentences, " ");
}

} // namespace

std::string CollectionMerge::summary() const
{
    return mergeSummary(*this, false);
}

std::string CollectionMerge::shownSummary() const
{
    return mergeSummary(*this, true);
}

} // namespace tolvo
