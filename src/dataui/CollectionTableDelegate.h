#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace tolvo {

class CollectionTableModel;

// Draws and edits the cells of the collection table: the row number, text and long text (greyed
// default-mode text in an empty cell of another mode), and image cells. Text editors write every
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

private:
    void paintText(QPainter& painter, const QRect& rect, const QModelIndex& index, bool isLongText) const;

    CollectionTableModel& m_model;
    QPersistentModelIndex m_targeted;
};

} // namespace tolvo
