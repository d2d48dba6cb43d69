#pragma once

#include <QPersistentModelIndex>
#include <QHash>
#include <QRect>
#include <QStyledItemDelegate>

namespace tolvo {

class CollectionTableModel;

// Draws and edits the cells of the collection table: the row number, text and long text (greyed
// default-mode text in an empty cell of another mode), and image cells. Long text is edited in the
// panel kit's growing text area (Return breaks the line). Text editors write every
// keystroke through the model at once; an echo of what the editor already shows leaves its caret
// and selection alone.
class CollectionTableDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CollectionTableDelegate(CollectionTableModel& model, QObject* parent = nullptr);

    // The image cell a drag with files is over, drawn tinted.
    void setTargetedCell(const QPersistentModelIndex& index) { m_targeted = index; }
    const QPersistentModelIndex& targetedCell() const { return m_targeted; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    // A long-text editor's keys and focus arrive at the text area inside it: Tab, Escape and
    // leaving it end the edit as they do in a single-line cell.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Ends a long-text edit the view has not ended already.
    void endLongTextEdit(QWidget* area, QAbstractItemDelegate::EndEditHint hint);
    // Centres a long-text editor in its cell as the cell's text is, whenever its height changes.
    void placeLongTextArea(QWidget* area) const;
    void paintText(QPainter& painter, const QRect& rect, const QModelIndex& index, bool isLongText) const;

    CollectionTableModel& m_model;
    QPersistentModelIndex m_targeted;
    // The open long-text editors and the cells they edit, in the viewport's coordinates.
    mutable QHash<QWidget*, QRect> m_openAreas;
};

} // namespace tolvo
