#pragma once

#include <QAbstractItemDelegate>
#include <QModelIndex>

#include <optional>

class QEvent;
class QKeyEvent;
class QObject;
class QPainter;
class QWidget;

namespace tolvo {

class CollectionRowsView;

// The collection table's keyboard rules: Delete and Backspace (while the table, not a cell
// editor, has the focus) delete the selected rows and put the keys on the row that takes their
// place, Return on an image cell asks for a file, Tab walks the field cells and leaves the table
// after its last (Shift+Tab before its first, Ctrl+Tab from any cell, also from a cell editor).
// The row numbers take no keys. The keys are only ever on a cell of a selected row, or on none,
// also after the row they were on went; the cell that has them is outlined whenever the table has
// the keys.
class CollectionRowsKeys {
public:
    explicit CollectionRowsKeys(CollectionRowsView& view);

    // Whether the rules took the key; the table's own handling follows otherwise.
    bool keyPress(QKeyEvent& event);
    // The table took the focus (and may have made a cell of its choice current).
    void focusIn();
    // The table's cursor move (`action` a `QAbstractItemView::CursorAction`), ending Tab and
    // Shift+Tab at the table's ends.
    QModelIndex moveCursor(int action, Qt::KeyboardModifiers modifiers);
    bool focusNextPrevChild(bool next);
    // A cell editor opened at `index`.
    void editorOpened(const QModelIndex& index);
    // Whether `event` on a cell editor was taken.
    bool filterEditorEvent(QObject* watched, QEvent* event);
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    // Rows `start` to `end` are about to go from the table.
    void rowsAboutToGo(int start, int end);
    // The table deletes rows itself (`anyRows` when there are any), whose selection goes with them.
    void tableDeletes(bool anyRows) { m_deletingRows = anyRows; }
    // The table has shown the model again.
    void refreshed();
    // A click may have made a row number current: the keys go to the row's first field.
    void keepOffRowNumbers();
    // The column the keys take in a row when no column is chosen yet.
    int firstColumn() const;

    // The cell outlined as the one with the keys, if any: the current cell while the table itself
    // has them (a cell editor shows its own).
    QModelIndex markedCell() const;
    void paintMarkedCell(QPainter& painter) const;

private:
    // Moves the keys on from the table, as Tab (`forward`) or Shift+Tab past its ends does.
    bool leaveTable(bool forward);
    // After the row with the keys went by the table's Delete or Backspace, or by the person's own
    // Undo or Redo: the row now in its place (the last row when it was last) is selected and
    // takes them, at the same column. Without rows, after a deletion from the rows' menu, or when
    // the row went by another hand (the assistant), no cell has them.
    void passKeysOn();

    CollectionRowsView& m_view;
    // Where the current cell was when its row went while the table had the keys.
    struct KeysRowGone {
        int row = 0;
        int column = 0;
        // Whether an undo or redo taken in this window took the row.
        bool byHistoryStep = false;
    };
    std::optional<KeysRowGone> m_keysRowGone;
    // Rows the table itself is deleting, whose selection goes with them, and whether its keys
    // (not its menu) delete them.
    bool m_deletingRows = false;
    bool m_deletingByKeys = false;
};

} // namespace tolvo
