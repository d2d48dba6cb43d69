#include "dataui/CollectionRowsKeys.h"

#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTableModel.h"
#include "model/MockupDocument.h"
#include "ui/FieldUndo.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <unordered_set>

namespace tolvo {

CollectionRowsKeys::CollectionRowsKeys(CollectionRowsView& view)
    : m_view(view)
{
}

bool CollectionRowsKeys::keyPress(QKeyEvent& event)
{
    CollectionTableModel& model = m_view.m_model;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if ((event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) && modifiers == Qt::NoModifier
        && m_view.state() != CollectionRowsView::EditingState) {
        const std::unordered_set<UUID> selected = model.document().selectedRowIDs.get();
        m_view.deleteRows(selected);
        m_deletingByKeys = !selected.empty();
        event.accept();
        return true;
    }
    if ((event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) {
        leaveTable(event.key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        event.accept();
        return true;
    }
    // Return on an image cell asks for a file, as a click does.
    const QModelIndex current = m_view.currentIndex();
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && modifiers == Qt::NoModifier && m_view.isImageCell(current)) {
        const std::optional<UUID> row = model.rowID(current.row());
        if (row && m_view.onBrowseImage)
            m_view.onBrowseImage(*row, model.field(current.column())->id);
        event.accept();
        return true;
    }
    return false;
}

void CollectionRowsKeys::refreshed()
{
    if (m_keysRowGone)
        passKeysOn();
    m_deletingRows = false;
    m_deletingByKeys = false;
}

void CollectionRowsKeys::passKeysOn()
{
    CollectionTableModel& model = m_view.m_model;
    QItemSelectionModel& selection = *m_view.selectionModel();
    const KeysRowGone gone = *std::exchange(m_keysRowGone, std::nullopt);
    const int count = model.rowCount();
    const bool byThePerson = m_deletingRows ? m_deletingByKeys : gone.byHistoryStep;
    if (count == 0 || !byThePerson) {
        selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const int row = std::min(gone.row, count - 1);
    const std::optional<UUID> id = model.rowID(row);
    if (!id)
        return;
    model.document().selectedRowIDs.set({ *id });
    m_view.showSelection({ *id });
    selection.setCurrentIndex(model.index(row, gone.column), QItemSelectionModel::NoUpdate);
}

void CollectionRowsKeys::rowsAboutToGo(int start, int end)
{
    const QWidget* focus = QApplication::focusWidget();
    const QModelIndex current = m_view.currentIndex();
    if (focus && m_view.isAncestorOf(focus) && current.isValid() && current.row() >= start && current.row() <= end) {
        // Read before the keys move: a step counts for the widget that has the keys.
        const bool byHistoryStep = showsHistoryStep(focus);
        // An editor whose row goes (an undo of the row typed into) hands the keys back to the
        // table rather than to nothing, so the next Undo or Redo still reaches the window.
        if (focus != &m_view)
            m_view.setFocus(Qt::OtherFocusReason);
        m_keysRowGone = KeysRowGone { start, current.column(), byHistoryStep };
    }
}

QModelIndex CollectionRowsKeys::markedCell() const
{
    const QModelIndex current = m_view.currentIndex();
    if (!m_view.hasFocus() || m_view.state() == CollectionRowsView::EditingState || !current.isValid()
        || current.column() == CollectionTableModel::numberColumn)
        return {};
    return current;
}

void CollectionRowsKeys::paintMarkedCell(QPainter& painter) const
{
    const QModelIndex marked = markedCell();
    if (!marked.isValid())
        return;
    // Inside the cell, whose own repaint takes it away again; clear of the row's separator line.
    const QRectF box = QRectF(m_view.visualRect(marked)).adjusted(2, 1, -2, -2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(WindowTheme::colors().accent, 2));
    painter.drawRoundedRect(box, 4, 4);
    painter.restore();
}

void CollectionRowsKeys::focusIn()
{
    // The keys come back to a cell of a selected row, or to none: typing edits only what shows.
    QItemSelectionModel& selection = *m_view.selectionModel();
    const QModelIndex current = m_view.currentIndex();
    if (current.isValid() && !selection.isRowSelected(current.row(), QModelIndex())) {
        QModelIndexList selected = selection.selectedRows();
        std::sort(selected.begin(), selected.end());
        const QModelIndex shown = selected.isEmpty() ? QModelIndex() : m_view.m_model.index(selected.front().row(), current.column());
        selection.setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
    }
}

int CollectionRowsKeys::firstColumn() const { return CollectionTableModel::numberColumn + 1; }

void CollectionRowsKeys::keepOffRowNumbers()
{
    const QModelIndex current = m_view.currentIndex();
    if (current.isValid() && current.column() == CollectionTableModel::numberColumn)
        m_view.selectionModel()->setCurrentIndex(m_view.m_model.index(current.row(), firstColumn()), QItemSelectionModel::NoUpdate);
}

QModelIndex CollectionRowsKeys::moveCursor(int cursorAction, Qt::KeyboardModifiers modifiers)
{
    const auto action = static_cast<CollectionRowsView::CursorAction>(cursorAction);
    const CollectionTableModel& model = m_view.m_model;
    const QModelIndex current = m_view.currentIndex();
    QModelIndex next = m_view.QTableView::moveCursor(action, modifiers);
    // A move onto a row number goes on to the row's first field; Shift+Tab from a row's first
    // field goes to the last field of the row above.
    if (next.isValid() && next.column() == CollectionTableModel::numberColumn) {
        if (action == CollectionRowsView::MovePrevious && current.isValid())
            next = current.row() > 0 ? model.index(current.row() - 1, model.columnCount() - 1) : QModelIndex();
        else
            next = model.index(next.row(), firstColumn());
    }
    // Tab and Shift+Tab end at the table's last and first cells instead of going round.
    if (current.isValid() && next.isValid() && (action == CollectionRowsView::MoveNext || action == CollectionRowsView::MovePrevious)) {
        const std::pair from { current.row(), current.column() };
        const std::pair to { next.row(), next.column() };
        if (action == CollectionRowsView::MoveNext ? to <= from : to >= from)
            return {};
    }
    return next;
}

bool CollectionRowsKeys::focusNextPrevChild(bool next)
{
    if (m_view.tabKeyNavigation() && m_view.moveCursor(next ? CollectionRowsView::MoveNext : CollectionRowsView::MovePrevious, Qt::NoModifier).isValid())
        return m_view.QTableView::focusNextPrevChild(next);
    return leaveTable(next);
}

bool CollectionRowsKeys::leaveTable(bool forward)
{
    // From the table itself, whose place in the window's Tab order is known; a cell editor is
    // made late and stands at the end. Leaving the editor ends the edit.
    if (QApplication::focusWidget() != &m_view)
        m_view.setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return m_view.QWidget::focusNextPrevChild(forward);
}

void CollectionRowsKeys::editorOpened(const QModelIndex& index)
{
    // Ctrl+Tab in a cell editor leaves the table, as it does from the table.
    if (QWidget* editor = m_view.indexWidget(index)) {
        editor->installEventFilter(&m_view);
        if (QWidget* field = editor->focusProxy())
            field->installEventFilter(&m_view);
    }
}

bool CollectionRowsKeys::filterEditorEvent(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
            leaveTable(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return false;
}

void CollectionRowsKeys::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an editor of the last cell (Shift+Tab in the first) leaves the table too.
    const bool forward = hint == QAbstractItemDelegate::EditNextItem;
    const bool leaves = (forward || hint == QAbstractItemDelegate::EditPreviousItem)
        && !m_view.moveCursor(forward ? CollectionRowsView::MoveNext : CollectionRowsView::MovePrevious, Qt::NoModifier).isValid();
    m_view.QTableView::closeEditor(editor, leaves ? QAbstractItemDelegate::NoHint : hint);
    if (leaves)
        leaveTable(forward);
}

} // namespace tolvo
