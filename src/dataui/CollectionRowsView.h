#pragma once

#include "platform/uuid/UUID.h"

#include <QPersistentModelIndex>
#include <QImage>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class QTimer;
class QVariantAnimation;

namespace tolvo {

class CollectionRowsDragDrop;
class CollectionRowsKeys;
class CollectionTableDelegate;
class CollectionTableModel;

// The rows of the collection table: multiple selection kept equal to the document's selected
// rows both ways, cells edited in place, the rows' context menu; its drag and drop is
// `CollectionRowsDragDrop`'s, its keyboard rules `CollectionRowsKeys`'.
class CollectionRowsView : public QTableView {
    Q_OBJECT

public:
    explicit CollectionRowsView(CollectionTableModel& model, QWidget* parent = nullptr);
    ~CollectionRowsView() override;

    using QTableView::edit;

    CollectionTableModel& tableModel() const { return m_model; }
    CollectionTableDelegate& tableDelegate() const { return *m_delegate; }
    // The keyboard rules, which also know the cell outlined as the one with the keys.
    const CollectionRowsKeys& keys() const { return *m_keys; }

    // Reads the model in the caller's observation scope: rows, fields, values and the selection.
    void refresh();

    // Rows waiting out of view for their height to be measured.
    std::size_t pendingRowHeights() const { return m_pendingHeights.size(); }

    // How far above (negative) or below its place the row at `row` is drawn while moved rows
    // glide to their new places; none when no glide is under way.
    std::optional<int> glideOffset(int row) const;

    // The gap an ongoing row drag points at.
    std::optional<std::size_t> dropGap() const;

    // An image cell was clicked or asked for a file.
    std::function<void(const UUID& rowID, const UUID& fieldID)> onBrowseImage;
    // A file was dropped on an image cell.
    std::function<void(const UUID& rowID, const UUID& fieldID, const std::string& path)> onDropImage;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    friend class CollectionRowsDragDrop;
    friend class CollectionRowsKeys;

    // Selected rows are tinted with the accent colour, their text kept in its own colours.
    void updateSelectionColors();
    bool isImageCell(const QModelIndex& index) const;
    void showRowMenu(const UUID& rowID, const QPoint& globalPosition);
    void deleteRows(const std::unordered_set<UUID>& rowIDs);
    void showSelection(const std::unordered_set<UUID>& rowIDs);
    void updateColumnWidths();
    // Sizes the rows whose cells changed (all rows when `all`): those in view at once, the
    // others a batch per turn of the event loop.
    void updateRowHeights(bool all = false);
    void sizePendingRows();
    int measuredRowHeight(int row, const std::vector<int>& longColumns) const;
    std::vector<int> longTextColumns() const;
    // Where the rows in view stand, by id, when a glide may follow the next change.
    std::unordered_map<UUID, int> rowPlacesForGlide() const;
    // Rows in view that moved since `before` glide from there to their places.
    void startGlide(const std::unordered_map<UUID, int>& before);
    void stopGlide();

    CollectionTableModel& m_model;
    CollectionTableDelegate* m_delegate;
    bool m_showingModel = false;
    std::unordered_set<UUID> m_shownSelection;
    QPersistentModelIndex m_pressedImageCell;
    QPoint m_pressPosition;
    std::unique_ptr<CollectionRowsDragDrop> m_dragDrop;
    std::unique_ptr<CollectionRowsKeys> m_keys;
    std::vector<UUID> m_sizedFields;
    // How wide the largest row number is drawn.
    int m_numberTextWidth = 0;
    int m_defaultRowHeight = 0;
    bool m_hasImageField = false;
    // Rows whose long text changed out of view and is not measured yet.
    std::unordered_set<UUID> m_pendingHeights;
    QTimer* m_pendingTimer = nullptr;
    // Moved rows on their way: the rows in view as drawn after the move, and per row its strip
    // of that picture and how far from its place it started.
    struct RowGlide {
        QImage frame;
        struct Strip {
            int row = 0;
            QRect place;
            int from = 0;
            // How far from its place the strip is drawn when `progress` (0…1) of the glide is done.
            int offset(double progress) const;
        };
        std::vector<Strip> strips;
    };
    std::optional<RowGlide> m_glide;
    QVariantAnimation* m_glideProgress = nullptr;
    bool m_drawingGlideFrame = false;
};

} // namespace tolvo
