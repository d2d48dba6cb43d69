/*
 * Puts a header, a one-pixel divider and the rows of one collection into a widget and carries
 * actions between them and the document. Header buttons, the shortcut and the rows' image
 * callbacks end in changes to the document, while refresh() brings the name, rows and counts back
 * to the screen. A chosen image file passes from browseImage() through the dialog's answer to
 * importImage(), and a dropped one goes to importImage() directly. Once the table has been shown,
 * refreshes that come while it is hidden are put off until the next show.
 */
#include "dataui/CollectionTable.h"

#include "data/DataCollection.h"
#include "dataui/AddModeAlert.h"
#include "dataui/CollectionRowActions.h"
#include "dataui/CollectionRowsView.h"
#include "dataui/CollectionTableHeader.h"
#include "dataui/CollectionTableModel.h"
#include "dataui/CollectionTableText.h"
#include "model/MockupDocument.h"
#include "ui/Dialogs.h"
#include "ui/ModelBinding.h"
#include "ui/PanelText.h"
#include "ui/ShortcutCatalog.h"
#include "ui/WindowTheme.h"

#include <QAction>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tolvo {

CollectionTable::CollectionTable(MockupDocument& document, std::shared_ptr<DataCollection> collection, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_collection(std::move(collection))
    , m_model(new CollectionTableModel(document, m_collection, this))
    , m_header(new CollectionTableHeader(document, [this] {
        // The header is built before m_addModeAlert, so the pointer is read through this when the
        // button is clicked and not captured here, where it is not yet set.
        m_addModeAlert->present();
    }, [this] { addRow(); }, this))
    , m_rows(new CollectionRowsView(*m_model, this))
    , m_addModeAlert(new AddModeAlert(document, this))
{
    setObjectName("collectionTable");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_header);
    auto* divider = new QWidget(this);
    divider->setObjectName("collectionTableDivider");
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(divider);
    stack->addWidget(m_rows, 1);

    m_rows->onBrowseImage = [this](const UUID& rowID, const UUID& fieldID) { browseImage(rowID, fieldID); };
    m_rows->onDropImage = [this](const UUID& rowID, const UUID& fieldID, const std::string& path) { importImage(rowID, fieldID, path); };

    // Ctrl+Enter adds a row also while a cell is edited; the edit stays open.
    auto* add = new QAction(localizedText("Add Row"), this);
    // Qt tells the keypad's Enter from the main Return key, so the keypad's needs a sequence of
    // its own.
    add->setShortcuts({ AppShortcuts::addRow, QKeySequence(Qt::CTRL | Qt::Key_Enter) });
    add->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(add, &QAction::triggered, this, [this] { addRow(); });
    addAction(add);

    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

CollectionTable::~CollectionTable()
{
    // The rows go before the model they show, so its teardown never reads as the user clearing
    // the selection.
    delete m_rows;
}

const UUID& CollectionTable::collectionID() const { return m_collection->id; }

void CollectionTable::setCollection(std::shared_ptr<DataCollection> collection)
{
    // Only another object with the same id is taken. Null, the object already shown and a
    // different collection are ignored, so collectionID() stays the same for the table's whole
    // life.
    if (!collection || collection == m_collection || collection->id != m_collection->id)
        return;
    m_collection = std::move(collection);
    // The model has to hold the new object before the refresh, which counts rows and fields
    // through the model but reads the name and modes from m_collection.
    m_model->setCollection(m_collection);
    m_binding->refreshNow();
}

bool CollectionTable::isAddingMode() const { return m_addModeAlert->isPresented(); }

void CollectionTable::refresh()
{
    // Before its first show the table still refreshes although it is not visible, so it is already
    // filled when it appears. After that a hidden table only notes that it is out of date.
    if (m_wasShown && !isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    m_header->setName(QString::fromStdString(m_collection->name.get()));
    m_rows->refresh();
    // The summary gets the mode count as well, and the picker appears from two modes on, since a
    // single mode leaves nothing to choose.
    const std::size_t modeCount = m_collection->modeSet.get()->modes.get().size();
    m_header->setSummary(QString::fromStdString(collectionSummary(m_model->rowIDs().size(), m_model->fields().size(), modeCount)));
    m_header->setShowsModePicker(modeCount >= 2);
}

void CollectionTable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_wasShown = true;
    // Qt already counts the widget as visible when it sends the show event, so this refresh gets
    // past the hidden check and clears m_stale.
    if (m_stale)
        m_binding->refreshNow();
}

void CollectionTable::addRow() { addCollectionRow(m_document, *m_collection); }

void CollectionTable::browseImage(const UUID& rowID, const UUID& fieldID)
{
    // One dialog at a time: a second request is dropped while the first is open, so m_imageTarget
    // keeps naming the cell the open dialog was asked for.
    if (m_isImporting)
        return;
    m_imageTarget = ImageTarget { rowID, fieldID };
    m_isImporting = true;
    // The answer may come after the table is gone, so the callback holds a QPointer, which turns
    // null when the table is deleted.
    Dialogs::shared().openImage(window(), localizedText("Choose Image"), [self = QPointer<CollectionTable>(this)](std::optional<QString> path) {
        if (!self)
            return;
        self->m_isImporting = false;
        // Taking the target out and clearing it in one step means a cancelled dialog, which gives
        // no path, leaves no target behind either.
        const std::optional<ImageTarget> target = std::exchange(self->m_imageTarget, std::nullopt);
        if (target && path)
            self->importImage(target->rowID, target->fieldID, path->toStdString());
    });
}

void CollectionTable::importImage(const UUID& rowID, const UUID& fieldID, const std::string& path)
{
    const CellImageImport result = importImageIntoCell(m_document, m_collection->id, rowID, fieldID, path);
    switch (result.outcome) {
    case CellImageImport::Outcome::imported:
        m_loadError.reset();
        break;
    case CellImageImport::Outcome::failed:
        m_loadError = result.message;
        break;
    // A skipped import returns before the header is touched, so the message of an earlier failure
    // stays up. Only a successful import clears it.
    case CellImageImport::Outcome::skipped:
        return;
    }
    showLoadError();
}

void CollectionTable::showLoadError()
{
    m_header->setLoadError(m_loadError ? std::optional(QString::fromStdString(*m_loadError)) : std::nullopt);
}

bool CollectionTable::canPerformEditCommand(EditCommand command) const
{
    return command == EditCommand::selectAll && !m_collection->rows.peek().empty();
}

void CollectionTable::performEditCommand(EditCommand command)
{
    if (command != EditCommand::selectAll)
        return;
    // The whole set is built first and stored once, so the selection changes in a single step and
    // replaces whatever was selected.
    std::unordered_set<UUID> all;
    for (const DataRow& row : m_collection->rows.get())
        all.insert(row.id);
    m_document.selectedRowIDs.set(std::move(all));
}

void CollectionTable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    painter.fillRect(rect(), WindowTheme::canvasBackground());
    if (QWidget* divider = findChild<QWidget*>("collectionTableDivider"))
        painter.fillRect(divider->geometry(), c.separator);
}

} // namespace tolvo
