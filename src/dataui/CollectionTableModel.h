#pragma once

#include "data/DataField.h"
#include "model/ImageAsset.h"
#include "platform/uuid/UUID.h"
#include "ui/OneLineLabel.h"

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tolvo {

class DataCollection;
class DocumentModes;
struct DataRow;
class MockupDocument;

// The rows and fields of one collection as an item model: the row-number column, then one column
// per field. Cells read the collection when asked, in the active mode; `refresh` takes in what
// changed since the last one as removed, moved and inserted rows and columns and changed data,
// so the views over it keep their editors, selection and scroll position. Nothing is cached but
// the row and field lists and a fingerprint of what each row shows, so a refresh after one
// keystroke tells the views about that row alone.
class CollectionTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Data roles beyond Qt's own.
    enum Role {
        // The default mode's text shown greyed in an empty cell (QString), or nothing.
        placeholderRole = Qt::UserRole + 1,
        // Whether the cell shows the default mode's value (bool).
        fallbackRole,
        // Where the field's name stands in its column's title (QPoint: its start and length in
        // UTF-16 units), for the header to cut the name first.
        titleNamePartRole,
    };

    CollectionTableModel(MockupDocument& document, std::shared_ptr<DataCollection> collection, QObject* parent = nullptr);

    MockupDocument& document() const { return m_document; }
    DataCollection& collection() const { return *m_collection; }

    // Shows another object of the same collection (an undo puts back new objects under the same
    // ids); the next refresh reports what differs.
    void setCollection(std::shared_ptr<DataCollection> collection) { m_collection = std::move(collection); }
    // Reads the collection (inside the caller's observation scope) and reports the differences.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    // The rows whose shown cells changed in the last refresh, in order (every row when what all
    // cells show changed: the mode, the fields or the images).
    const std::vector<int>& changedRows() const { return m_changedRows; }
    // Whether the last refresh reordered rows that stayed.
    bool movedRows() const { return m_movedRows; }

    // Rows and fields as shown now.
    const std::vector<UUID>& rowIDs() const { return m_rowIDs; }
    const std::vector<DataField>& fields() const { return m_fields; }
    std::optional<UUID> rowID(int row) const;
    std::optional<int> row(const UUID& rowID) const;
    // The field of a column; none for the row-number column.
    const DataField* field(int column) const;
    static constexpr int numberColumn = 0;

    // A cell's image in the active mode (the default mode's standing in), for image columns.
    std::optional<ImageAsset> asset(const QModelIndex& index) const;

private:
    void refreshRows(std::vector<UUID> rowIDs);
    void refreshColumns(std::vector<DataField> fields, std::size_t modeCount);
    // Compares what every row shows with the last refresh and reports the rows that differ.
    void refreshCells(const std::vector<DataRow>& rows, const DocumentModes& modes);

    MockupDocument& m_document;
    std::shared_ptr<DataCollection> m_collection;
    std::vector<UUID> m_rowIDs;
    std::unordered_map<UUID, int> m_rowIndex;
    std::vector<DataField> m_fields;
    std::vector<TextWithPart> m_titles;
    std::size_t m_tableStamp = 0;
    // The rows as last compared, and a fingerprint of what each showed.
    std::vector<UUID> m_stampedRows;
    std::vector<std::size_t> m_rowStamps;
    std::vector<int> m_changedRows;
    bool m_movedRows = false;
};

} // namespace tolvo
