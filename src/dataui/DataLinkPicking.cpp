/*
 * Decides what the link picker opens on, what it previews and which link a click makes, without
 * changing the document. A selection is a pair of IDs that can outlive what they name, so
 * dataLinkPickerTarget looks them up again before the hint uses them. isSceneRow is the one test
 * for following the scene, shared by the built link and the hint, which keeps the two in
 * agreement.
 */
#include "dataui/DataLinkPicking.h"

#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"

#include <QString>

namespace tolvo {

std::optional<UUID> dataLinkDefaultRow(const MockupScene& scene, const DataCollection& collection)
{
    const std::optional<SceneRowLink>& rowLink = scene.rowLink.get();
    // All three checks are needed: a row link into another collection, or to a deleted row, falls
    // through to the first row.
    if (rowLink && rowLink->collectionID == collection.id && collection.row(rowLink->rowID))
        return rowLink->rowID;
    const auto& rows = collection.rows.get();
    if (!rows.empty())
        return rows.front().id;
    return std::nullopt;
}

DataLinkPickerSelection dataLinkInitialSelection(const MockupDocument& document, const MockupScene& scene, const std::optional<DataLink>& current)
{
    // A link whose collection is gone does not return here; the search goes on with the scene's
    // row link and then the first collection.
    if (current) {
        if (const auto collection = document.collection(current->collectionID)) {
            std::optional<UUID> row = document.resolvedRowID(*current, scene);
            // A row that is gone is no row: the picker opens on the default one.
            if (!row || !collection->row(*row))
                row = dataLinkDefaultRow(scene, *collection);
            return { collection->id, row };
        }
    }
    if (const std::optional<SceneRowLink>& rowLink = scene.rowLink.get()) {
        if (const auto collection = document.collection(rowLink->collectionID))
            return { collection->id, dataLinkDefaultRow(scene, *collection) };
    }
    const auto& collections = document.collections.get();
    if (!collections.empty())
        return { collections.front()->id, dataLinkDefaultRow(scene, *collections.front()) };
    return {};
}

DataLinkPickerTarget dataLinkPickerTarget(const MockupDocument& document, const DataLinkPickerSelection& selection)
{
    DataLinkPickerTarget target;
    const auto collection = document.collection(selection.collectionID);
    if (!collection)
        return target;
    // A plain pointer that does not keep the collection alive, so a target is for use at once and
    // not for storing.
    target.collection = collection.get();
    if (selection.rowID && collection->row(*selection.rowID))
        target.rowID = selection.rowID;
    return target;
}

bool isSceneRow(const MockupScene& scene, const UUID& collectionID, const UUID& rowID)
{
    const std::optional<SceneRowLink>& rowLink = scene.rowLink.get();
    return rowLink && rowLink->collectionID == collectionID && rowLink->rowID == rowID;
}

namespace {

// The first piece of the text between line breaks that is not empty; the whole text without one.
std::string firstNonEmptyLine(const std::string& text)
{
    // UTF-32 makes each element a whole code point, so no character is split when the pieces are
    // tested and joined again. For two line breaks, "Hello", a break and "World", the leading
    // breaks are skipped while the piece is empty, and the third one ends the loop with "Hello". A
    // line of spaces counts as not empty.
    const std::u32string wide = QString::fromStdString(text).toStdU32String();
    std::u32string piece;
    for (char32_t c : wide) {
        if (!isLineBreak(c))
            piece.push_back(c);
        else if (!piece.empty())
            break;
    }
    return piece.empty() ? text : QString::fromStdU32String(piece).toStdString();
}

} // namespace

std::string dataLinkValuePreview(const MockupDocument& document, const DataCollection& collection, const UUID& rowID, const DataField& field)
{
    DataValue value = collection.value(rowID, field.id);
    // Falls back to the first mode's value. front() relies on the collection having at least one
    // mode.
    if (value.isEmpty())
        value = collection.value(rowID, field.id, collection.modeSet.get()->modes.get().front().id);
    if (const std::string* text = value.asText())
        return text->empty() ? localized("Empty") : firstNonEmptyLine(*text);
    const std::optional<UUID> imageID = value.imageID();
    const auto asset = document.asset(imageID);
    return asset ? asset->name : localized("No image");
}

DataLink dataLinkPick(const MockupScene& scene, const UUID& collectionID, const UUID& rowID, const UUID& fieldID)
{
    // A link without a row follows the scene. If the scene's row is B, picking a field in row B
    // stores no row, while picking it in row A stores A.
    return { collectionID, fieldID, isSceneRow(scene, collectionID, rowID) ? std::nullopt : std::optional(rowID) };
}

std::string dataLinkPickerHint(const MockupDocument& document, const MockupScene& scene, const DataLinkPickerSelection& selection)
{
    const DataLinkPickerTarget target = dataLinkPickerTarget(document, selection);
    // Testing the target rather than the selection makes a deleted row ask for a new pick instead
    // of having its title looked up.
    if (!target.collection || !target.rowID)
        return localized("Pick a collection, a row and a column.");
    if (isSceneRow(scene, target.collection->id, *target.rowID))
        return localized("Follows the scene’s row: change the scene’s row and this layer updates.");
    return localized("Always shows “%@”, whatever row the scene uses.", target.collection->rowTitle(*target.rowID));
}

} // namespace tolvo
