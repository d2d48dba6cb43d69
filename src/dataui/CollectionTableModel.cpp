/*
 * Brings one collection's rows and fields to Qt's item views as incremental signals. refresh()
 * reads the collection's present state and works in a set order, columns, rows, then cells,
 * because the cell fingerprints are built against the field and row lists that the first two steps
 * leave. Rows and columns are compared by id and share one helper that edits the cached lists
 * inside the matching begin and end calls. Reads go through those lists to find a row id and a
 * field, then ask the collection for the content. Edits go straight to the collection and emit
 * nothing here; a later refresh announces them.
 */
#include "dataui/CollectionTableModel.h"

#include "data/DataCollection.h"
#include "dataui/CollectionTableCells.h"
#include "dataui/CollectionTableText.h"
#include "dataui/DataImageCell.h"
#include "dataui/IdentifiedListChange.h"
#include "model/MockupDocument.h"
#include "ui/PanelText.h"

#include <algorithm>
#include <unordered_map>

namespace tolvo {

namespace {

// Applies `change` to `items` (whose ids `before` lists) through an item model's steps along one
// axis: `remove(first, last)`, `reorder(newIndexOfKept)` and `insert(first, last)` wrap the edits
// of `items` in the model's begin and end calls.
template <class Item, class Remove, class Reorder, class Insert>
void applyTableListChange(std::vector<Item>& items, const std::vector<Item>& after, const IdentifiedListChange& change, Remove remove,
    Reorder reorder, Insert insert)
{
    // Blocks are applied in the order given, each erased before the next is taken, so a block's
    // indices must fit the list as it stands at that moment. `last` is inclusive, hence the + 1
    // for erase.
    for (const IdentifiedListChange::Block& block : change.removals)
        remove(block.first, block.last, [&] { items.erase(items.begin() + std::ptrdiff_t(block.first), items.begin() + std::ptrdiff_t(block.last) + 1); });
    // An empty order means the kept items stay in sequence, so no layout change is announced.
    if (!change.order.empty()) {
        // `order` names the old place for each new one, while persistent indexes need the reverse.
        // With order {2, 0, 1} the loop gives newIndex {1, 2, 0}: the item at old place 0 now
        // stands at 1.
        std::vector<std::size_t> newIndex(change.order.size());
        for (std::size_t i = 0; i < change.order.size(); ++i)
            newIndex[change.order[i]] = i;
        reorder(newIndex, [&] {
            std::vector<Item> reordered;
            reordered.reserve(items.size());
            for (std::size_t old : change.order)
                reordered.push_back(std::move(items[old]));
            // Works as a full replacement because the removals are already done: `order` has to
            // name each remaining item once, or items would be lost here.
            items = std::move(reordered);
        });
    }
    // Insertions are places in the final list and must ascend. Neighbours are joined into one
    // call: {1, 2, 5} becomes insert(1, 2) and insert(5, 5). Going upwards, everything before a
    // run is already in place, so the same index serves both `items` and `after`.
    for (std::size_t i = 0; i < change.insertions.size();) {
        std::size_t j = i;
        while (j + 1 < change.insertions.size() && change.insertions[j + 1] == change.insertions[j] + 1)
            ++j;
        const std::size_t first = change.insertions[i];
        const std::size_t last = change.insertions[j];
        insert(first, last, [&] { items.insert(items.begin() + std::ptrdiff_t(first), after.begin() + std::ptrdiff_t(first), after.begin() + std::ptrdiff_t(last) + 1); });
        i = j + 1;
    }
}

void hashCombine(std::size_t& seed, std::size_t value)
{
    // The shifted seed makes the result depend on order, so the same values in other columns, or
    // modes in another sequence, give a different stamp as a rule.
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

std::vector<UUID> fieldIDs(const std::vector<DataField>& fields)
{
    std::vector<UUID> ids;
    ids.reserve(fields.size());
    for (const DataField& field : fields)
        ids.push_back(field.id);
    return ids;
}

} // namespace

// The document is held by reference and must outlive the model, while the collection is shared.
// The lists start empty, so until the first refresh the table has no rows and only the number
// column.
CollectionTableModel::CollectionTableModel(MockupDocument& document, std::shared_ptr<DataCollection> collection, QObject* parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_collection(std::move(collection))
{
}

void CollectionTableModel::refresh()
{
    const std::vector<DataRow>& rows = m_collection->rows.get();
    std::vector<UUID> rowIDs;
    rowIDs.reserve(rows.size());
    for (const DataRow& row : rows)
        rowIDs.push_back(row.id);
    // The modes are read from the collection on each refresh, so a collection put in by
    // setCollection brings its own along.
    const DocumentModes& modes = *m_collection->modeSet.get();
    const std::size_t modeCount = modes.modes.get().size();
    // Cells show the active mode and name and draw the document's images.
    (void)modes.activeModeID.get();
    (void)m_document.assets.get();

    refreshColumns(m_collection->fields.get(), modeCount);
    refreshRows(std::move(rowIDs));
    refreshCells(rows, modes);
}

void CollectionTableModel::refreshCells(const std::vector<DataRow>& rows, const DocumentModes& modes)
{
    // What every cell depends on: the modes, the fields and the document's images.
    std::size_t table = std::hash<UUID>()(modes.activeModeID.get());
    // Mode names and their order count too, so renaming or rearranging modes redraws the whole
    // table.
    for (const DataMode& mode : modes.modes.get()) {
        hashCombine(table, std::hash<UUID>()(mode.id));
        hashCombine(table, std::hash<std::string>()(mode.name));
    }
    for (const DataField& field : m_fields) {
        hashCombine(table, std::hash<UUID>()(field.id));
        // Type and localization share one number without clashing: type value 1 gives 2 when not
        // localized and 3 when localized. The field's name is left out, as a rename reaches the
        // views through the titles in refreshColumns.
        hashCombine(table, std::size_t(field.type) * 2 + (field.isLocalized ? 1 : 0));
    }
    // An image shown is named by its cell's value; images come and go with the values that
    // name them, so their number stands for the rest.
    hashCombine(table, m_document.assets.get().size());
    // When the table stamp differs, each row is reported as changed, whatever its own stamp says.
    const bool everything = table != m_tableStamp;
    // refreshRows has already updated m_rowIDs, while m_stampedRows still holds the ids of the
    // previous comparison. Their being equal is what allows comparing stamps by place.
    const bool rowsKeptPlaces = m_stampedRows == m_rowIDs;
    m_tableStamp = table;

    const UUID base = modes.baseMode().id;
    // The mode each field's value is stored under does not depend on the row, so it is looked up
    // once per field. Entries line up with m_fields by index.
    std::vector<UUID> storage;
    storage.reserve(m_fields.size());
    for (const DataField& field : m_fields)
        storage.push_back(m_collection->storageModeID(field, std::nullopt));
    const auto valueHash = [](const DataRow::ModeValues& values, const UUID& mode) -> std::size_t {
        const auto found = values.find(mode);
        // A mode without a value gets a fixed number instead of being skipped, so clearing or
        // adding a value alters the row's stamp.
        return found == values.end() ? 0x9e3779b9u : std::hash<DataValue>()(found->second);
    };

    m_changedRows.clear();
    // Rows that kept their places compare by place; otherwise the old fingerprints are found by id.
    std::unordered_map<UUID, std::size_t> previous;
    if (!rowsKeptPlaces) {
        previous.reserve(m_stampedRows.size());
        for (std::size_t r = 0; r < m_stampedRows.size(); ++r)
            previous.emplace(m_stampedRows[r], m_rowStamps[r]);
    }
    std::vector<std::size_t> stamps(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const DataRow& row = rows[r];
        std::size_t stamp = 0;
        for (std::size_t f = 0; f < m_fields.size(); ++f) {
            const auto values = row.values.find(m_fields[f].id);
            if (values == row.values.end()) {
                // The field's position stands in for its missing values, so a gap in one column is
                // told apart from a gap in another.
                hashCombine(stamp, f);
                continue;
            }
            // Both the stored mode's value and the default mode's go in, because an empty cell
            // shows the default's text: editing only the default must still redraw the row.
            hashCombine(stamp, valueHash(values->second, storage[f]));
            hashCombine(stamp, valueHash(values->second, base));
        }
        bool changed = everything;
        if (!changed && rowsKeptPlaces) {
            changed = m_rowStamps[r] != stamp;
        } else if (!changed) {
            // An id without an earlier stamp is a new row and counts as changed. A row that only
            // moved finds its old stamp and is not reported again, since the layout change already
            // covered it.
            const auto found = previous.find(row.id);
            changed = found == previous.end() || found->second != stamp;
        }
        if (changed)
            m_changedRows.push_back(int(r));
        stamps[r] = stamp;
    }
    // Stamps and ids are saved together and must keep the same length and order, as the next
    // refresh pairs them by place.
    m_rowStamps = std::move(stamps);
    m_stampedRows = m_rowIDs;

    // One report per run of neighbouring rows, so only what changed is drawn again.
    const int lastColumn = columnCount() - 1;
    // Changed rows {0, 1, 4} give two signals, for rows 0 to 1 and for row 4. Each spans all
    // columns, because a stamp tells which row changed but not which cell.
    for (std::size_t i = 0; i < m_changedRows.size();) {
        std::size_t j = i;
        while (j + 1 < m_changedRows.size() && m_changedRows[j + 1] == m_changedRows[j] + 1)
            ++j;
        emit dataChanged(index(m_changedRows[i], 0), index(m_changedRows[j], lastColumn));
        i = j + 1;
    }
}

void CollectionTableModel::refreshRows(std::vector<UUID> rowIDs)
{
    const IdentifiedListChange change = identifiedListChange(m_rowIDs, rowIDs);
    // Set before the early return, so a refresh without row changes also clears the flag left by
    // the previous one.
    m_movedRows = !change.order.empty();
    if (change.isEmpty())
        return;
    applyTableListChange(
        m_rowIDs, rowIDs, change,
        [this](std::size_t first, std::size_t last, auto edit) {
            beginRemoveRows({}, int(first), int(last));
            edit();
            endRemoveRows();
        },
        [this](const std::vector<std::size_t>& newIndex, auto edit) {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            // Taken only after layoutAboutToBeChanged, since views may create persistent indexes
            // in answer to that signal. The new indexes can be built before the edit because a
            // reorder leaves the row count as it is.
            const QModelIndexList before = persistentIndexList();
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex& index : before)
                after.push_back(this->index(int(newIndex[std::size_t(index.row())]), index.column()));
            edit();
            changePersistentIndexList(before, after);
            emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        },
        [this](std::size_t first, std::size_t last, auto edit) {
            beginInsertRows({}, int(first), int(last));
            edit();
            endInsertRows();
        });
    // Rebuilt whole, as one removal, move or insertion can shift many positions. An unchanged list
    // returned above, and its old map still holds.
    m_rowIndex.clear();
    m_rowIndex.reserve(m_rowIDs.size());
    for (std::size_t i = 0; i < m_rowIDs.size(); ++i)
        m_rowIndex.emplace(m_rowIDs[i], int(i));
}

void CollectionTableModel::refreshColumns(std::vector<DataField> fields, std::size_t modeCount)
{
    const IdentifiedListChange change = identifiedListChange(fieldIDs(m_fields), fieldIDs(fields));
    applyTableListChange(
        m_fields, fields, change,
        [this](std::size_t first, std::size_t last, auto edit) {
            // Field i stands in column i + 1, after the number column: removing fields 0 to 1
            // removes columns 1 to 2.
            beginRemoveColumns({}, int(first) + 1, int(last) + 1);
            edit();
            m_titles.erase(m_titles.begin() + std::ptrdiff_t(first), m_titles.begin() + std::ptrdiff_t(last) + 1);
            endRemoveColumns();
        },
        [this](const std::vector<std::size_t>& newIndex, auto edit) {
            emit layoutAboutToBeChanged({}, QAbstractItemModel::HorizontalSortHint);
            const QModelIndexList before = persistentIndexList();
            QModelIndexList after;
            after.reserve(before.size());
            for (const QModelIndex& index : before) {
                // The number column never moves. For the others the offset is taken off and put
                // back: with newIndex {1, 0}, column 1 looks up field 0, gets 1 and becomes column
                // 2.
                const int column = index.column() == numberColumn ? numberColumn : int(newIndex[std::size_t(index.column() - 1)]) + 1;
                after.push_back(this->index(index.row(), column));
            }
            edit();
            changePersistentIndexList(before, after);
            emit layoutChanged({}, QAbstractItemModel::HorizontalSortHint);
        },
        [this](std::size_t first, std::size_t last, auto edit) {
            beginInsertColumns({}, int(first) + 1, int(last) + 1);
            edit();
            // Blank titles keep m_titles as long as m_fields while the views react to the
            // insertion; the real ones are set once all the steps are done.
            m_titles.insert(m_titles.begin() + std::ptrdiff_t(first), last - first + 1, TextWithPart {});
            endInsertColumns();
        });
    // Renamed, retyped or newly shared fields keep their column.
    std::vector<TextWithPart> titles;
    // Must come before `fields` is moved into m_fields. Titles are worked out anew each time,
    // since they depend on the number of modes as well as on the field.
    titles.reserve(fields.size());
    for (const DataField& field : fields)
        titles.push_back(collectionColumnTitleWithPart(field, modeCount));
    // Replaces the list even when no id changed, because the comparison above sees only ids and
    // would miss a new name, type or localization.
    m_fields = std::move(fields);
    const auto same = [](const TextWithPart& a, const TextWithPart& b) { return a.text == b.text && a.part == b.part; };
    if (!std::equal(titles.begin(), titles.end(), m_titles.begin(), m_titles.end(), same)) {
        m_titles = std::move(titles);
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
}

// A valid parent has no rows or columns, as Qt expects of a flat table.
int CollectionTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rowIDs.size()); }

int CollectionTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_fields.size()) + 1; }

std::optional<UUID> CollectionTableModel::rowID(int row) const
{
    // An invalid index has row -1 and ends here, which is how data() and setData() come to turn it
    // away.
    if (row < 0 || std::size_t(row) >= m_rowIDs.size())
        return std::nullopt;
    return m_rowIDs[std::size_t(row)];
}

std::optional<int> CollectionTableModel::row(const UUID& rowID) const
{
    const auto found = m_rowIndex.find(rowID);
    if (found == m_rowIndex.end())
        return std::nullopt;
    return found->second;
}

const DataField* CollectionTableModel::field(int column) const
{
    // Columns count from 1 for fields, so the bound is > and not >=: with three fields, column 3
    // is the last and column 4 gives null. The pointer leads into m_fields, so it must not be kept
    // across a refresh.
    if (column <= numberColumn || std::size_t(column) > m_fields.size())
        return nullptr;
    return &m_fields[std::size_t(column - 1)];
}

std::optional<ImageAsset> CollectionTableModel::asset(const QModelIndex& index) const
{
    const DataField* field = this->field(index.column());
    const std::optional<UUID> id = rowID(index.row());
    if (!field || !id || field->type != DataFieldType::image)
        return std::nullopt;
    return cellImageAsset(m_document, *m_collection, *id, *field);
}

QVariant CollectionTableModel::data(const QModelIndex& index, int role) const
{
    const std::optional<UUID> id = rowID(index.row());
    if (!id)
        return {};
    if (index.column() == numberColumn) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::fromStdString(collectionRowNumber(std::size_t(index.row()) + 1));
        return {};
    }
    const DataField* field = this->field(index.column());
    if (!field)
        return {};
    // Image cells answer with words only, and nothing for EditRole; the picture itself is fetched
    // through asset().
    if (field->type == DataFieldType::image) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            DataImageCell cell;
            cell.asset = cellImageAsset(m_document, *m_collection, *id, *field);
            return cell.accessibleName();
        }
        case Qt::ToolTipRole:
            if (const std::optional<std::string> tip = imageCellTooltip(*m_collection, *id, *field))
                return plainTooltip(QString::fromStdString(*tip));
            return {};
        case fallbackRole:
            return m_collection->isFallback(*id, field->id);
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(cellText(*m_collection, *id, *field));
    case Qt::AccessibleTextRole: {
        const std::string text = cellText(*m_collection, *id, *field);
        if (!text.empty())
            return QString::fromStdString(text);
        // Where the cell has no text of its own, assistive tools get the placeholder, or an empty
        // string when there is none.
        return QString::fromStdString(cellPlaceholder(*m_collection, *id, *field).value_or(std::string()));
    }
    case placeholderRole:
        if (const std::optional<std::string> placeholder = cellPlaceholder(*m_collection, *id, *field))
            return QString::fromStdString(*placeholder);
        return {};
    case fallbackRole:
        return m_collection->isFallback(*id, field->id);
    default:
        return {};
    }
}

bool CollectionTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const std::optional<UUID> id = rowID(index.row());
    const DataField* field = this->field(index.column());
    if (role != Qt::EditRole || !id || !field || field->type == DataFieldType::image)
        return false;
    std::string text = value.toString().toStdString();
    // Unchanged text counts as success but writes nothing, so closing an editor without typing
    // leaves the collection untouched.
    if (text == cellText(*m_collection, *id, *field))
        return true;
    m_collection->setValue(DataValue::text(std::move(text)), *id, field->id);
    return true;
}

QVariant CollectionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != titleNamePartRole))
        return {};
    if (section == numberColumn)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("#")) : QVariant();
    // m_titles has no entry for the number column, so section 1 reads title 0 and the last valid
    // section equals the size.
    if (section < 0 || std::size_t(section) > m_titles.size())
        return {};
    const TextWithPart& title = m_titles[std::size_t(section - 1)];
    switch (role) {
    case Qt::ToolTipRole:
        return plainTooltip(title.text);
    case titleNamePartRole:
        return QPoint(int(title.part.start), int(title.part.length));
    default:
        return title.text;
    }
}

Qt::ItemFlags CollectionTableModel::flags(const QModelIndex& index) const
{
    // Only the area outside the cells accepts drops, so a dragged row lands between rows and not
    // on a cell.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Matches setData, which refuses image fields and the number column.
    if (const DataField* field = this->field(index.column()); field && field->type != DataFieldType::image)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace tolvo
