/*
 * Works out what a table cell shows from the collection's values, with the base mode standing in
 * where the active mode has nothing. Text and image cells each have one function for the content
 * and one for the sign of a fallback: a placeholder for text, a tooltip for images. Nothing is
 * kept between calls, so each answer follows the collection as it is at that moment.
 */
#include "dataui/CollectionTableCells.h"

#include "data/DataCollection.h"
#include "dataui/CollectionTableText.h"
#include "model/MockupDocument.h"

namespace tolvo {

namespace {

const DocumentModes& cellModes(const DataCollection& collection) { return *collection.modeSet.get(); }

} // namespace

std::string cellText(const DataCollection& collection, const UUID& rowID, const DataField& field)
{
    const DataValue value = collection.value(rowID, field.id);
    const std::string* text = value.asText();
    // A value that is not text gives a null pointer here and so shows as an empty cell.
    return text ? *text : std::string();
}

std::optional<std::string> cellPlaceholder(const DataCollection& collection, const UUID& rowID, const DataField& field)
{
    if (!collection.isFallback(rowID, field.id))
        return std::nullopt;
    const DataValue base = collection.value(rowID, field.id, cellModes(collection).baseMode().id);
    const std::string* text = base.asText();
    return text ? *text : std::string();
}

std::optional<ImageAsset> cellImageAsset(const MockupDocument& document, const DataCollection& collection, const UUID& rowID,
    const DataField& field)
{
    DataValue value = collection.value(rowID, field.id);
    // An empty value is swapped for the base mode's before the lookup, so one asset() call serves
    // both cases.
    if (value.isEmpty())
        value = collection.value(rowID, field.id, cellModes(collection).baseMode().id);
    return document.asset(value.imageID());
}

std::optional<std::string> imageCellTooltip(const DataCollection& collection, const UUID& rowID, const DataField& field)
{
    if (!collection.isFallback(rowID, field.id))
        return std::nullopt;
    const DocumentModes& modes = cellModes(collection);
    return imageFallbackTooltip(modes.baseMode().name, modes.activeMode().name);
}

} // namespace tolvo
