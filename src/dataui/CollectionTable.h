#pragma once

#include "platform/uuid/UUID.h"
#include "ui/EditCommandTarget.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

namespace tolvo {

class AddModeAlert;
class CollectionRowsView;
class CollectionTableHeader;
class CollectionTableModel;
class DataCollection;
class MockupDocument;
class ModelBinding;

// One collection as an editable table: the header, a divider and the rows, every cell edited in
// place in the active mode. Built for one collection; its view state (the cell a file dialog
// fills, a failed import's message, the add-mode prompt) starts afresh with every table. The Edit
// menu's Select All selects every row.
class CollectionTable : public QWidget, public EditCommandTarget {
    Q_OBJECT

public:
    // The cell a file dialog was opened for.
    struct ImageTarget {
        UUID rowID;
        UUID fieldID;
    };

    CollectionTable(MockupDocument& document, std::shared_ptr<DataCollection> collection, QWidget* parent = nullptr);
    ~CollectionTable() override;

    const UUID& collectionID() const;
    const std::shared_ptr<DataCollection>& collection() const { return m_collection; }
    // Shows the document's object of the same collection (undo puts back new objects under the
    // same ids), keeping the table and its view state.
    void setCollection(std::shared_ptr<DataCollection> collection);
    CollectionTableHeader* header() const { return m_header; }
    CollectionRowsView* rows() const { return m_rows; }
    CollectionTableModel& model() const { return *m_model; }

    const std::optional<ImageTarget>& imageTarget() const { return m_imageTarget; }
    bool isImporting() const { return m_isImporting; }
    const std::optional<std::string>& loadError() const { return m_loadError; }
    bool isAddingMode() const;

    // "Add Row": a new row after the one selected row, or at the end.
    void addRow();
    // Asks for an image file for the cell.
    void browseImage(const UUID& rowID, const UUID& fieldID);
    // Reads an image file into the cell; a failure's message shows in the header.
    void importImage(const UUID& rowID, const UUID& fieldID, const std::string& path);

    bool canPerformEditCommand(EditCommand command) const override;
    void performEditCommand(EditCommand command) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void showLoadError();

    MockupDocument& m_document;
    std::shared_ptr<DataCollection> m_collection;
    CollectionTableModel* m_model;
    CollectionTableHeader* m_header;
    CollectionRowsView* m_rows;
    AddModeAlert* m_addModeAlert;
    ModelBinding* m_binding = nullptr;
    std::optional<ImageTarget> m_imageTarget;
    bool m_isImporting = false;
    std::optional<std::string> m_loadError;
    // A hidden table reads the model again only when it is shown.
    bool m_stale = false;
    bool m_wasShown = false;
};

} // namespace tolvo
