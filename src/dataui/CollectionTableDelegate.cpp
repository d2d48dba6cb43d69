/*
 * Paints the collection table's cells and runs their in-place editors. A single-line editor leans
 * on Qt's standard handling of keys and focus, while a long-text editor is a composite widget
 * whose inner text edit gets the events, so eventFilter() ends that edit itself. m_openAreas ties
 * this together: createEditor() adds an area, updateEditorGeometry() stores its cell, and
 * whichever of endLongTextEdit() or destroyEditor() comes first removes it. An area missing from
 * the map counts as ended. Typed text reaches the model during the edit, so closing an editor
 * writes nothing.
 */
#include "dataui/CollectionTableDelegate.h"

#include "dataui/CollectionTableLayout.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/DataImageCell.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/PanelTextArea.h"
#include "ui/ShapedText.h"
#include "ui/TabularDigits.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QPainter>
#include <QTextLayout>

namespace tolvo {

namespace {

const TabularDigits& rowNumberDigits()
{
    // Built on first use and then shared, since painting asks for it for every row number.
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
    // The row's line takes the last pixel row of the cell in every column, whatever is drawn above
    // it. updateEditorGeometry() leaves that pixel row uncovered.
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
        // A default-constructed persistent index is invalid, so without a drag no cell is tinted.
        cell.isTargeted = m_targeted.isValid() && m_targeted == index;
        const bool fallback = index.data(CollectionTableModel::fallbackRole).toBool();
        const QRect box = rect.adjusted(CollectionTableLayout::cellHorizontalPadding - DataImageCell::padding, 0,
            -CollectionTableLayout::cellHorizontalPadding, 0);
        // QRect's centre rounds down for even heights, and the added 1 makes up for it. In a row
        // 40 high starting at 0 the centre is 19, so a box 24 high would start at 19 - 12 + 1 = 8
        // and leave 8 above and 8 below.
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
    // The cell's own text comes first, and the placeholder is asked for only when there is none.
    // If both are empty nothing is drawn.
    if (text.isEmpty()) {
        text = index.data(CollectionTableModel::placeholderRole).toString();
        color = c.tertiaryLabel;
    }
    if (text.isEmpty())
        return;
    const QFont font = textStyleFont(TextStyle::body);
    const QFontMetricsF metrics(font);
    const QRect box = rect.adjusted(CollectionTableLayout::cellHorizontalPadding, 0, -CollectionTableLayout::cellHorizontalPadding, 0);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // Clipping to the cell keeps tall or overlong text out of the neighbouring cells. The restore
    // at the end lifts it again.
    painter.setClipRect(rect);
    if (!isLongText) {
        drawTextLine(painter, box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            CollectionTableLayout::singleLineCellText(text, metrics, box.width()));
    } else {
        QTextLayout layout(text, font, painter.device());
        // The line count gives the height to centre by, so the text has to be laid out at the
        // box's width before its position can be worked out.
        const int lines = CollectionTableLayout::layOutLongText(layout, box.width());
        const int height = lines * QFontMetrics(font).lineSpacing();
        layout.draw(&painter, QPointF(box.left(), box.center().y() - height / 2 + 1));
    }
    painter.restore();
}

QWidget* CollectionTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const DataField* field = m_model.field(index.column());
    if (!field || field->type == DataFieldType::image)
        return nullptr;
    // Every keystroke goes to the model; the cell is found again by its place at that moment.
    const auto write = [model = &m_model, cell = QPersistentModelIndex(index)](const QString& text) {
        // The persistent index follows its row when others are inserted or removed above it and
        // turns invalid when its own row is removed, so a late keystroke is dropped and not
        // written to another row.
        if (cell.isValid())
            model->setData(cell, text, Qt::EditRole);
    };
    if (field->type == DataFieldType::longText) {
        auto* area = new PanelTextArea("", parent);
        area->setStyle(PanelTextArea::Style::plain);
        area->setLineBounds(1, CollectionTableLayout::longTextMaximumLines);
        area->setAutoFillBackground(true);
        area->setBackgroundRole(QPalette::Base);
        area->setAccessibleName(QString::fromStdString(field->name));
        area->editor()->setAccessibleName(QString::fromStdString(field->name));
        // The filter sits on both widgets: the inner editor sends the keys and focus changes, the
        // area sends the resizes. The cast is needed because createEditor() is const and
        // installEventFilter() takes a non-const object.
        area->editor()->installEventFilter(const_cast<CollectionTableDelegate*>(this));
        area->installEventFilter(const_cast<CollectionTableDelegate*>(this));
        // Read once by the first setEditorData(), which selects the whole text.
        area->setProperty("opening", true);
        area->onEdit = write;
        // The null rectangle marks the area as open but not yet placed. placeLongTextArea() leaves
        // it alone until updateEditorGeometry() has stored a cell.
        m_openAreas.insert(area, QRect());
        return area;
    }
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(textStyleFont(TextStyle::body));
    // QLineEdit insets its text by 2 pixels of its own, so the margin is 2 less than the painted
    // padding and the text does not shift when the edit opens.
    editor->setTextMargins(CollectionTableLayout::cellHorizontalPadding - 2, 0, CollectionTableLayout::cellHorizontalPadding - 2, 0);
    editor->setAccessibleName(QString::fromStdString(field->name));
    useDocumentHistory(editor);
    // textEdited fires for the user's typing and not for setText(), so text put in from the model
    // is not sent back to it.
    connect(editor, &QLineEdit::textEdited, this, write);
    return editor;
}

void CollectionTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    const QString placeholder = index.data(CollectionTableModel::placeholderRole).toString();
    if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        showModelText(field, text);
        if (field->placeholderText() != placeholder)
            field->setPlaceholderText(placeholder);
    } else if (auto* area = qobject_cast<PanelTextArea*>(editor)) {
        area->setText(text);
        if (area->editor()->placeholderText() != placeholder)
            area->editor()->setPlaceholderText(placeholder);
        // Typing into a cell replaces its text, as in a single-line cell.
        if (area->property("opening").toBool()) {
            // Cleared at once, because the view calls setEditorData() again when the cell's data
            // changes, and selecting then would let the next keystroke wipe what was typed.
            area->setProperty("opening", false);
            area->editor()->selectAll();
        }
    }
}

bool CollectionTableDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (auto* widget = qobject_cast<QWidget*>(object); widget && m_openAreas.contains(widget))
            placeLongTextArea(widget);
        // The event is not consumed, so the resized widget still handles it.
        return false;
    }
    auto* edit = qobject_cast<QTextEdit*>(object);
    // Only a text edit sitting directly in a PanelTextArea is handled below. Single-line editors
    // go to the base class with its usual Tab, Return and Escape.
    auto* area = edit ? qobject_cast<PanelTextArea*>(edit->parentWidget()) : nullptr;
    if (!area)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Tab:
            endLongTextEdit(area, QAbstractItemDelegate::EditNextItem);
            // Consuming the key keeps the text edit from inserting a tab character as the edit
            // moves on.
            return true;
        case Qt::Key_Backtab:
            endLongTextEdit(area, QAbstractItemDelegate::EditPreviousItem);
            return true;
        case Qt::Key_Escape:
            endLongTextEdit(area, QAbstractItemDelegate::NoHint);
            return true;
        default:
            // Other keys go on to the text edit, which is why Return breaks the line and does not
            // close the editor.
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Checked on the next turn: the view may be ending the edit itself (it moves the focus
        // first), and a menu of the text area's own keeps it open.
        QMetaObject::invokeMethod(this, [this, area] {
            // By the time this runs the area may have been deleted, so the pointer is only
            // compared with the map's keys until the map confirms that the edit is still open.
            if (!m_openAreas.contains(area) || QApplication::activePopupWidget())
                return;
            // Focus may have landed on the area or on a widget inside it, so the chain of parents
            // is searched. Only focus outside the area ends the edit.
            for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
                if (widget == area)
                    return;
            }
            endLongTextEdit(area, QAbstractItemDelegate::NoHint);
        }, Qt::QueuedConnection);
    }
    return false;
}

void CollectionTableDelegate::endLongTextEdit(QWidget* area, QAbstractItemDelegate::EndEditHint hint)
{
    // Removing the entry before the signals makes the end happen once: the focus change that
    // closing causes finds the area gone from the map and does nothing.
    if (!m_openAreas.remove(area))
        return;
    // The view answers this by calling setModelData(), which is empty here. The hint sent with
    // closeEditor then decides whether editing moves to the next or previous cell.
    emit commitData(area);
    emit closeEditor(area, hint);
}

void CollectionTableDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // An edit the view closes by itself never passes through endLongTextEdit(), so its entry is
    // dropped here, before the pointer goes stale.
    m_openAreas.remove(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CollectionTableDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // Each keystroke was written already.
}

void CollectionTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QRect cell = option.rect.adjusted(0, 0, 0, -1);
    if (auto found = m_openAreas.find(editor); found != m_openAreas.end()) {
        // Stored so that a later resize, which brings no style option, can place the area again in
        // the same cell.
        found.value() = cell;
        placeLongTextArea(editor);
        return;
    }
    editor->setGeometry(cell);
}

void CollectionTableDelegate::placeLongTextArea(QWidget* area) const
{
    const QRect cell = m_openAreas.value(area);
    if (cell.isNull())
        return;
    // The area keeps the height of its lines, centred in the row as the text is, its text where
    // the cell's stands (2 inside the area); its height follows its lines once it is laid out at
    // its width.
    const QRect inner = cell.adjusted(CollectionTableLayout::cellHorizontalPadding - 2, 0, 0, 0);
    // The area is centred but never starts above its cell. With a cell 39 high at 0 the centre is
    // 19: an area 20 high goes to 19 - 10 + 1 = 10, while one 50 high would go to -5 and is held
    // at 0, growing downwards.
    const QRect placed(inner.x(), std::max(cell.top(), cell.center().y() - area->height() / 2 + 1), inner.width(), area->height());
    // Setting the geometry can cause a resize, which comes back here through eventFilter(). The
    // comparison ends that loop as soon as the position has settled.
    if (area->geometry() != placed)
        area->setGeometry(placed);
}

} // namespace tolvo
