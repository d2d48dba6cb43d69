/*
 * Changes a collection's rows and image cells on behalf of the table and keeps the document's row
 * selection in step. The functions keep no state of their own. An edit goes to the collection
 * first and to the selection after, so the selection names rows as they stand once the edit is
 * done. Dropped text is sifted into row ids before anything moves.
 */
#include "dataui/CollectionRowActions.h"

#include "data/DataCollection.h"
#include "model/ImageAsset.h"
#include "model/MockupDocument.h"
#include "ui/FileNameText.h"

namespace tolvo {

std::optional<UUID> addRowAnchor(const std::unordered_set<UUID>& selectedRowIDs)
{
    // The set has no order, so with two or more rows selected its first element would be an
    // arbitrary place to insert.
    if (selectedRowIDs.size() == 1)
        return *selectedRowIDs.begin();
    return std::nullopt;
}

UUID addCollectionRow(MockupDocument& document, DataCollection& collection)
{
    DataRow row { UUID(), {} };
    // Copied out first, because the row is moved into the collection on the next line and can't be
    // read after that.
    const UUID id = row.id;
    collection.insertRow(std::move(row), addRowAnchor(document.selectedRowIDs.get()));
    document.selectedRowIDs.set({ id });
    return id;
}

void duplicateCollectionRow(MockupDocument& document, DataCollection& collection, const UUID& rowID)
{
    if (const std::optional<DataRow> copy = collection.duplicateRow(rowID))
        document.selectedRowIDs.set({ copy->id });
}

void deleteCollectionRows(MockupDocument& document, DataCollection& collection, const std::unordered_set<UUID>& rowIDs)
{
    if (rowIDs.empty())
        return;
    collection.removeRows(rowIDs);
    // Rows that stay keep their selection: deleting B while A, B and C are selected leaves A and
    // C.
    std::unordered_set<UUID> selection = document.selectedRowIDs.get();
    std::erase_if(selection, [&](const UUID& id) { return rowIDs.contains(id); });
    document.selectedRowIDs.set(std::move(selection));
    // Last, since images of the removed rows only fall out of use once those rows are gone.
    document.pruneAssets();
}

std::unordered_set<UUID> rowMenuTargets(const UUID& clicked, const std::unordered_set<UUID>& selectedRowIDs)
{
    if (selectedRowIDs.contains(clicked))
        return selectedRowIDs;
    return { clicked };
}

std::vector<UUID> droppedRowIDs(const DataCollection& collection, const std::vector<std::string>& strings)
{
    std::vector<UUID> ids;
    std::unordered_set<UUID> seen;
    for (const std::string& text : strings) {
        const std::optional<UUID> id = UUID::fromString(text);
        // The order matters: an id is noted as seen only once it is known to be a row here. The
        // strings A, junk, B, A give A, B.
        if (id && collection.hasRow(*id) && seen.insert(*id).second)
            ids.push_back(*id);
    }
    return ids;
}

bool dropCollectionRows(MockupDocument& document, DataCollection& collection, std::size_t gap, const std::vector<std::string>& strings)
{
    const std::vector<UUID> ids = droppedRowIDs(collection, strings);
    if (ids.empty())
        return false;
    std::unordered_set<UUID> moved(ids.begin(), ids.end());
    // The rows go over as a set, so the order of the dropped strings has no effect on the result.
    collection.moveRows(moved, static_cast<std::int64_t>(gap));
    document.selectedRowIDs.set(std::move(moved));
    return true;
}

CellImageImport importImageIntoCell(MockupDocument& document, const UUID& collectionID, const UUID& rowID, const UUID& fieldID,
    const std::string& path)
{
    const std::shared_ptr<DataCollection> collection = document.collection(collectionID);
    if (!collection || !collection->hasRow(rowID))
        return {};
    const std::optional<DataField> field = collection->field(fieldID);
    if (!field || field->type != DataFieldType::image)
        return {};
    try {
        // Only a load error becomes a failed outcome; another kind of exception passes on to the
        // caller.
        document.importCellImage(path, *collection, rowID, fieldID);
    } catch (const ImageAsset::LoadError& error) {
        return { CellImageImport::Outcome::failed, withMiddleCutFileName(error.what(), error.name()) };
    }
    return { CellImageImport::Outcome::imported, {} };
}

void clearCellImage(MockupDocument& document, DataCollection& collection, const UUID& rowID, const UUID& fieldID)
{
    collection.setValue(DataValue::image(std::nullopt), rowID, fieldID);
    document.pruneAssets();
}

} // namespace tolvo
