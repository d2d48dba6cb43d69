/*
 * Turns counts, names and field settings into the texts and the row menu of the collection table.
 * The functions keep no state and don't call one another, yet they share a threshold: wording
 * about modes appears from two modes on. Both title functions test the same condition, so the
 * plain title and the one with its part stay the same text.
 */
#include "dataui/CollectionTableText.h"

#include "data/DataField.h"
#include "platform/localized/Localized.h"

namespace tolvo {

std::string collectionSummary(std::size_t rowCount, std::size_t fieldCount, std::size_t modeCount)
{
    if (modeCount >= 2)
        return localized("^[%lld row](inflect: true) · ^[%lld field](inflect: true) · ^[%lld mode](inflect: true)", ShownCount(rowCount), ShownCount(fieldCount), ShownCount(modeCount));
    return localized("^[%lld row](inflect: true) · ^[%lld field](inflect: true)", ShownCount(rowCount), ShownCount(fieldCount));
}

std::string collectionColumnTitle(const DataField& field, std::size_t modeCount)
{
    if (!field.isLocalized && modeCount >= 2)
        return localized("%@ (all modes)", field.name);
    return field.name;
}

TextWithPart collectionColumnTitleWithPart(const DataField& field, std::size_t modeCount)
{
    if (!field.isLocalized && modeCount >= 2)
        return localizedWithPart("%@ (all modes)", field.name);
    // The part is counted in QString units, not in the bytes of the std::string: "é" is two bytes
    // in UTF-8 but one unit here, so the length comes from the converted name.
    const QString name = QString::fromStdString(field.name);
    return { name, { 0, name.size() } };
}

std::string collectionRowNumber(std::size_t position)
{
    return formattedCount(static_cast<std::int64_t>(position));
}

std::string imageFallbackTooltip(const std::string& defaultModeName, const std::string& activeModeName)
{
    return localized("Showing %@; add an image to give %@ its own.", defaultModeName, activeModeName);
}

std::string collectionEditorEmptyTitle(bool hasCollections)
{
    return hasCollections ? localized("No Collection Selected") : localized("No Collections");
}

std::vector<CollectionRowMenuItem> collectionRowMenu(std::size_t count)
{
    using Action = CollectionRowMenuItem::Action;
    if (count == 0)
        return {};
    // With two rows, say, the list holds a single destructive item that names the count.
    if (count >= 2)
        return { { Action::remove, localized("Delete %lld Rows", ShownCount(count)), true } };
    return {
        { Action::duplicate, localized("Duplicate Row"), false },
        { Action::moveUp, localized("Move Up"), false },
        { Action::moveDown, localized("Move Down"), false },
        { Action::separator, {}, false },
        { Action::remove, localized("Delete Row"), true },
    };
}

} // namespace tolvo
