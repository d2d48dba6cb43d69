#include "dataui/CollectionTableDelegate.h"

#include "dataui/CollectionTableLayout.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataImageCell.h"
#include "ui/ModelBinding.h"
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QLineEdit>
#include <QPainter>

namespace tolvo {

namespace {

const TabularDigits& rowNumberDigits()
{
    static const TabularDigits digits(textStyleFont(TextStyle::body));
    return digits;
}

} // namespace

CollectionTableDelegate::CollectionTableDelegate(CollectionTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

void CollectionTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = WindowTheme::colors();
    const QRect rect = option.rect;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(rect, withOpacity(c.accent, 0.16));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), withOpacity(c.separator, 0.5));

    if (index.column() == CollectionTableModel::numberColumn) {
        const TabularDigits& digits = rowNumberDigits();
        const QString text = index.data(Qt::DisplayRole).toString();
        const double width = digits.width(text);
        const QRectF box = QRectF(rect).adjusted(CollectionTableLayout::cellHorizontalPadding, 0, -CollectionTableLayout::cellHorizontalPadding, 0);
        painter->save();
        painter->setPen(c.secondaryLabel);
        digits.draw(*painter, QPointF(box.right() - width, box.center().y() - digits.height() / 2), digits.elided(text, box.width()));
        painter->restore();
        return;
    }
    const DataField* field = m_model.field(index.column());
    if (!field)
        return;
    if (field->type == DataFieldType::image) {
        DataImageCell cell;
        cell.asset = m_model.asset(index);
        cell.isTargeted = m_targeted.isValid() && m_targeted == index;
        const bool fallback = index.data(CollectionTableModel::fallbackRole).toBool();
        const QRect box = rect.adjusted(CollectionTableLayout::cellHorizontalPadding - DataImageCell::padding, 0,
            -CollectionTableLayout::cellHorizontalPadding, 0);
        const int top = box.center().y() - DataImageCell::height / 2 + 1;
        cell.paint(*painter, QRect(box.left(), top, box.width(), DataImageCell::height), fallback ? 0.45 : 1.0);
        return;
    }
    paintText(*painter, rect, index, field->type == DataFieldType::longText);
}

void CollectionTableDelegate::paintText(QPainter& painter, const QRect& rect, const QModelIndex& index, bool isLongText) const
{
    const ThemeColors& c = WindowTheme::colors();
    QString text = index.data(Qt::DisplayRole).toString();
    QColor color = c.label;
    if (text.isEmpty()) {
        text = index.data(CollectionTableModel::placeholderRole).toString();
        color = c.tertiaryLabel;
    }
    if (text.isEmpty())
        return;
    const QFont font = textStyleFont(TextStyle::body);
    const QFontMetrics metrics(font);
    const QRect box = rect.adjusted(CollectionTableLayout::cellHorizontalPadding, 0, -CollectionTableLayout::cellHorizontalPadding, 0);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.setClipRect(rect);
    if (!isLongText) {
        // A single line: a line break shows as the end of the text.
        const QString line = text.section(QLatin1Char('\n'), 0, 0);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, metrics.elidedText(line, Qt::ElideRight, box.width()));
    } else {
        const int lines = CollectionTableLayout::longTextLines(metrics, text, box.width());
        const int height = lines * metrics.lineSpacing();
        const QRect block(box.left(), box.center().y() - height / 2 + 1, box.width(), height);
        painter.drawText(block, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    }
    painter.restore();
}

QWidget* CollectionTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DataField* field = m_model.field(index.column());
    if (!field || field->type == DataFieldType::image)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(textStyleFont(TextStyle::body));
    editor->setTextMargins(CollectionTableLayout::cellHorizontalPadding - 2, 0, CollectionTableLayout::cellHorizontalPadding - 2, 0);
    editor->setAccessibleName(QString::fromStdString(field->name));
    // Every keystroke goes to the model; the cell is found again by its place at that moment.
    connect(editor, &QLineEdit::textEdited, this, [model = &m_model, cell = QPersistentModelIndex(index)](const QString& text) {
        if (cell.isValid())
            model->setData(cell, text, Qt::EditRole);
    });
    return editor;
}

void CollectionTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        showModelText(field, index.data(Qt::EditRole).toString());
        const QString placeholder = index.data(CollectionTableModel::placeholderRole).toString();
        if (field->placeholderText() != placeholder)
            field->setPlaceholderText(placeholder);
    }
}

void CollectionTableDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // Each keystroke was written already.
}

void CollectionTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

} // namespace tolvo
