/*
 * Lets the user choose a collection, a row and a field in three columns and hands the resulting
 * link to a callback. m_selection holds the collection and row being browsed; m_current, the link
 * given at the start, sets where browsing begins and marks its field. A click in the first two
 * columns changes m_selection and rebuilds the columns from the document, while a click in the
 * third calls the callback. Key presses on entries pass through eventFilter() to handleKey(),
 * which moves the focus or clicks the focused entry.
 */
#include "dataui/DataLinkPicker.h"

#include "dataui/DataLinkPickerRow.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/ScrollHover.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tolvo {

namespace {

constexpr int pickerWidth = 600;
constexpr int columnsHeight = 240;

QString fieldSymbol(DataFieldType type)
{
    switch (type) {
    case DataFieldType::text: return QStringLiteral("textformat");
    case DataFieldType::longText: return QStringLiteral("text.alignleft");
    case DataFieldType::image: return QStringLiteral("photo");
    }
    return {};
}

QLabel* captionLabel(const QString& text, TextStyle style, QFont::Weight weight, QColor color)
{
    auto* label = new QLabel(text);
    // Plain text keeps the label from reading its text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textStyleFont(style, weight));
    setForegroundColor(label, color);
    return label;
}

QWidget* noCollectionsView()
{
    auto* view = new QWidget;
    view->setFixedHeight(180);
    auto* stack = new QVBoxLayout(view);
    stack->setSpacing(6);
    stack->addStretch();
    auto* symbol = new SymbolView(QStringLiteral("tablecells"), 32, 40, [](const ThemeColors& c) { return c.secondaryLabel; });
    symbol->setFixedHeight(36);
    stack->addWidget(symbol, 0, Qt::AlignHCenter);
    const ThemeColors& c = WindowTheme::colors();
    stack->addWidget(captionLabel(localizedText("No Collections"), TextStyle::title3, QFont::DemiBold, c.label), 0, Qt::AlignHCenter);
    stack->addWidget(captionLabel(localizedText("Create a collection in the Data tab first."), TextStyle::callout, QFont::Normal, c.secondaryLabel), 0,
        Qt::AlignHCenter);
    stack->addStretch();
    return view;
}

} // namespace

DataLinkPicker::DataLinkPicker(MockupDocument& document, const UUID& sceneID, std::set<DataFieldType> allowedTypes,
    std::optional<DataLink> current, std::function<void(const DataLink&)> onPick, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_sceneID(sceneID)
    , m_allowed(std::move(allowedTypes))
    , m_current(std::move(current))
    , m_onPick(std::move(onPick))
{
    setFixedWidth(pickerWidth);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(14, 14, 14, 14);
    stack->setSpacing(10);
    const ThemeColors& c = WindowTheme::colors();
    stack->addWidget(captionLabel(localizedText("Link to Data"), TextStyle::headline, QFont::DemiBold, c.label));

    // The empty state and the columns are both built once; refresh() only switches which of them
    // is visible.
    m_emptyState = noCollectionsView();
    stack->addWidget(m_emptyState);

    m_columnsArea = new QWidget;
    m_columnsArea->setFixedHeight(columnsHeight);
    auto* columns = new QHBoxLayout(m_columnsArea);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(8);
    const char* headers[3] = { "Collection", "Row", "Column" };
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::VLine);
            divider->setFrameShadow(QFrame::Plain);
            divider->setStyleSheet(QStringLiteral("color: %1;").arg(c.separator.name(QColor::HexArgb)));
            columns->addWidget(divider);
        }
        auto* column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(captionLabel(localizedText(headers[i]), TextStyle::caption, QFont::DemiBold, c.secondaryLabel));
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        stylePanelScrollBars(*scroll);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll areas stay out of the focus order, so that the keys go to the entries or to
        // the picker.
        scroll->setFocusPolicy(Qt::NoFocus);
        followPointerWhileScrolling(*scroll);
        auto* list = new QWidget;
        // A column's layout keeps its placeholder first and a stretch last. rebuildColumn() relies
        // on that stretch when it inserts the entries.
        m_lists[i] = new QVBoxLayout(list);
        m_lists[i]->setContentsMargins(0, 0, 0, 0);
        m_lists[i]->setSpacing(1);
        m_placeholders[i] = captionLabel(QString(), TextStyle::callout, QFont::Normal, c.tertiaryLabel);
        m_placeholders[i]->setContentsMargins(0, 4, 0, 4);
        m_lists[i]->addWidget(m_placeholders[i]);
        m_lists[i]->addStretch();
        scroll->setWidget(list);
        // Setting the widget turns its fill on: the list and the viewport let the card show through.
        list->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        columns->addLayout(column, 1);
    }
    stack->addWidget(m_columnsArea);
    m_hint = new WrappedLabel;
    m_hint->setFont(textStyleFont(TextStyle::caption));
    setForegroundColor(m_hint, c.secondaryLabel);
    stack->addWidget(m_hint);

    // The starting selection has to be in place before the binding, as refresh() builds the
    // columns from it. Without the scene the selection keeps its default value.
    if (const auto scene = document.scene(sceneID))
        m_selection = dataLinkInitialSelection(document, *scene, m_current);
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

std::vector<DataLinkPickerRow*> DataLinkPicker::entries(int column) const
{
    return m_entries[column];
}

QString DataLinkPicker::placeholder(int column) const
{
    // isHidden() tells whether the label itself was hidden, so the answer also holds while the
    // picker is not on screen; isVisible() would then be false in both cases.
    return m_placeholders[column]->isHidden() ? QString() : m_placeholders[column]->text();
}

bool DataLinkPicker::showsEmptyState() const
{
    return !m_emptyState->isHidden();
}

void DataLinkPicker::refresh()
{
    const auto scene = m_document.scene(m_sceneID);
    const bool empty = m_document.collections.get().empty();
    m_emptyState->setVisible(empty);
    m_columnsArea->setVisible(!empty);
    m_hint->setVisible(!empty);
    // Without a collection or the scene the entries are left as they are, and rebuildColumn() can
    // count on a scene.
    if (empty || !scene)
        return;
    // The entry with the keys keeps them across the rebuild: hiding it would hand them to any
    // other entry, even one of another column. Meanwhile the picker holds them.
    std::optional<std::pair<int, UUID>> focused;
    Qt::FocusReason reason = Qt::OtherFocusReason;
    for (int column = 0; column < 3 && !focused; ++column) {
        for (std::size_t i = 0; i < m_entries[column].size(); ++i) {
            if (m_entries[column][i]->hasFocus()) {
                focused = std::pair { column, m_entryIDs[column][i] };
                // The new entry shows a focus ring where the old one did.
                reason = m_entries[column][i]->showsKeyboardRing() ? Qt::TabFocusReason : Qt::OtherFocusReason;
            }
        }
    }
    // This has to come before the rebuild, which hides the focused entry.
    if (focused)
        setFocus(Qt::OtherFocusReason);
    for (int column = 0; column < 3; ++column)
        rebuildColumn(column);
    if (focused) {
        // The entry is found again by id, not by index: if the row above it was deleted, an entry
        // at index 2 is now at index 1 and still gets the keys. If its own id is gone, moveFocus()
        // finds no focused entry and goes to the first collection.
        const auto& [column, id] = *focused;
        const auto& ids = m_entryIDs[column];
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found != ids.end())
            m_entries[column][std::size_t(found - ids.begin())]->setFocus(reason);
        else
            moveFocus(0, 0);
    }
    m_hint->setText(QString::fromStdString(dataLinkPickerHint(m_document, *scene, m_selection)));
}

// Replaces one column's entries in two steps: it first collects what the document and m_selection
// call for, then swaps the widgets. refresh() has already checked the scene, which is why it is
// dereferenced here without a test.
void DataLinkPicker::rebuildColumn(int column)
{
    const auto scene = m_document.scene(m_sceneID);
    // The selection holds ids only, so its collection and row are looked up again here and either
    // may be missing. The placeholders below cover those cases.
    const DataLinkPickerTarget target = dataLinkPickerTarget(m_document, m_selection);
    struct Entry {
        UUID id;
        QString symbol, title, detail, help;
        bool selected = false;
        bool enabled = true;
    };
    std::vector<Entry> wanted;
    QString placeholder;
    if (column == 0) {
        for (const auto& collection : m_document.collections.get())
            wanted.push_back({ collection->id, "tablecells", QString::fromStdString(collection->name.get()), {}, {},
                collection->id == m_selection.collectionID });
    } else if (column == 1) {
        if (!target.collection) {
            placeholder = localizedText("Pick a collection");
        } else {
            for (const DataRow& row : target.collection->rows.get()) {
                const bool sceneRow = isSceneRow(*scene, target.collection->id, row.id);
                wanted.push_back({ row.id, "list.bullet.below.rectangle", QString::fromStdString(target.collection->rowTitle(row.id)),
                    sceneRow ? localizedText("Scene row") : QString(), {}, row.id == m_selection.rowID });
            }
            if (wanted.empty())
                placeholder = localizedText("No rows yet");
        }
    } else {
        if (!target.collection || !target.rowID) {
            placeholder = localizedText("Pick a row");
        } else {
            for (const DataField& field : target.collection->fields.get()) {
                // A field of another type stays in the list, disabled and with a tooltip giving
                // the reason, rather than disappearing.
                const bool allowed = m_allowed.contains(field.type);
                // The row is left out of the comparison, so the linked field stays marked while
                // the user looks through other rows of the same collection.
                const bool selected = m_current && m_current->collectionID == target.collection->id && m_current->fieldID == field.id;
                wanted.push_back({ field.id, fieldSymbol(field.type), QString::fromStdString(field.name),
                    QString::fromStdString(dataLinkValuePreview(m_document, *target.collection, *target.rowID, field)),
                    allowed ? QString() : QString::fromStdString(localized("%@ can’t be shown on this layer", title(field.type))), selected,
                    allowed });
            }
        }
    }

    // A click on an entry can lead here through refreshNow(), while that entry is still sending
    // its signal, so the old entries are deleted later. Hiding them keeps them from showing beside
    // the new ones until then.
    for (DataLinkPickerRow* row : m_entries[column]) {
        row->hide();
        row->deleteLater();
    }
    // Both lists are emptied and filled together, because the id at an index belongs to the entry
    // at the same index.
    m_entries[column].clear();
    m_entryIDs[column].clear();
    m_placeholders[column]->setText(placeholder);
    m_placeholders[column]->setVisible(!placeholder.isEmpty());
    for (const Entry& entry : wanted) {
        auto* row = new DataLinkPickerRow(entry.symbol, entry.title, entry.detail);
        // Lets eventFilter() see the key presses before the entry does.
        row->installEventFilter(this);
        row->setSelected(entry.selected);
        row->setEnabled(entry.enabled);
        if (!entry.help.isEmpty())
            row->setToolTip(plainTooltip(entry.help));
        // The click handler gets its own copy of the id, since `wanted` ends with this call.
        const UUID id = entry.id;
        connect(row, &QAbstractButton::clicked, this, [this, column, id] {
            if (column == 0)
                selectCollection(id);
            else if (column == 1)
                selectRow(id);
            else
                pick(id);
        });
        // The last item is the stretch, so count() - 1 inserts just before it: with the
        // placeholder and the stretch in the layout, the first entry goes to index 1 and the next
        // to index 2.
        m_lists[column]->insertWidget(m_lists[column]->count() - 1, row);
        // Shown at once, so that it can take the keys now.
        row->show();
        m_entries[column].push_back(row);
        m_entryIDs[column].push_back(id);
    }
}

void DataLinkPicker::selectCollection(const UUID& id)
{
    const auto scene = m_document.scene(m_sceneID);
    const auto collection = m_document.collection(id);
    // A collection that went in the meantime leaves the selection as it was.
    if (!scene || !collection)
        return;
    // The row is replaced together with the collection, so no row id of the previous collection
    // stays selected.
    m_selection = { id, dataLinkDefaultRow(*scene, *collection) };
    m_binding->refreshNow();
}

void DataLinkPicker::selectRow(const UUID& id)
{
    // The id is stored unchecked; dataLinkPickerTarget() resolves it on each rebuild and again in
    // pick().
    m_selection.rowID = id;
    m_binding->refreshNow();
}

void DataLinkPicker::pick(const UUID& fieldID)
{
    const auto scene = m_document.scene(m_sceneID);
    const DataLinkPickerTarget target = dataLinkPickerTarget(m_document, m_selection);
    // A row that went while the picker was open builds no link.
    if (!scene || !target.collection || !target.rowID || !target.collection->field(fieldID))
        return;
    // Picking leaves m_selection and the picker as they are; whoever supplied the callback decides
    // what happens next.
    if (m_onPick)
        m_onPick(dataLinkPick(*scene, target.collection->id, *target.rowID, fieldID));
}

// Moves the focus by columns or by rows; a column step takes precedence, and the row step is then
// ignored. The starting point is read from the widgets, so there is no separate record of the
// focused entry to keep up to date.
void DataLinkPicker::moveFocus(int columnStep, int rowStep)
{
    int column = -1;
    int index = -1;
    for (int c = 0; c < 3 && column < 0; ++c) {
        for (std::size_t i = 0; i < m_entries[c].size(); ++i) {
            if (m_entries[c][i]->hasFocus()) {
                column = c;
                index = int(i);
            }
        }
    }
    // With no entry focused, the arguments are overridden so that the first collection gets the
    // keys: index -1 plus a row step of 1 gives 0.
    if (column < 0) {
        column = 0;
        index = -1;
        columnStep = 0;
        rowStep = 1;
    }
    if (columnStep != 0) {
        // Another column is entered at its selected entry, or at its first if none is selected; an
        // empty column leaves the focus where it is. The clamp stops at the outer columns, so a
        // step left from column 0 goes to that column's own selected entry.
        const int next = std::clamp(column + columnStep, 0, 2);
        const auto& list = m_entries[next];
        const auto selected = std::find_if(list.begin(), list.end(), [](DataLinkPickerRow* row) { return row->isSelected(); });
        if (!list.empty())
            (selected != list.end() ? *selected : list.front())->setFocus(Qt::TabFocusReason);
        return;
    }
    const auto& list = m_entries[column];
    if (list.empty())
        return;
    // The ends don't wrap: among three entries, a step down from index 2 gives 3, which is clamped
    // back to 2.
    const int next = std::clamp(index + rowStep, 0, int(list.size()) - 1);
    // The tab reason marks the move as made by keyboard, like the one refresh() uses to restore a
    // focus ring.
    list[std::size_t(next)]->setFocus(Qt::TabFocusReason);
}

// Returns whether the key was used. Both callers depend on this: a true result ends the event, a
// false one passes it on.
bool DataLinkPicker::handleKey(QKeyEvent* event)
{
    // In a right-to-left layout the columns run from right to left, so the left arrow has to lead
    // to the next column instead of the previous one.
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Up: moveFocus(0, -1); return true;
    case Qt::Key_Down: moveFocus(0, 1); return true;
    case Qt::Key_Left: moveFocus(-forward, 0); return true;
    case Qt::Key_Right: moveFocus(forward, 0); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (const auto& list : m_entries) {
            for (DataLinkPickerRow* row : list) {
                if (row->hasFocus() && row->isEnabled()) {
                    row->click();
                    // Leaves the loops right after the click, which can rebuild m_entries while
                    // they are still iterating over it.
                    return true;
                }
            }
        }
        // Return counts as used even when no enabled entry has the focus, so it doesn't travel on
        // to a parent widget.
        return true;
    default: return false;
    }
}

void DataLinkPicker::keyPressEvent(QKeyEvent* event)
{
    // Reached when the picker itself holds the focus, as it does during a rebuild; the arrows then
    // lead to the first collection.
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

// The entries' keys are the picker's: a scroll area would take the arrows to scroll.
bool DataLinkPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, as the cast is valid only for a key event. Keys that handleKey()
    // declines, such as Space, go on to the entry.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvo
