/*
 * Keeps the pane in step with the document's selection: a refresh bound to the model looks up the
 * selected collection, then builds, updates or deletes the table, and shows the empty state when
 * there is nothing to show.
 */
#include "dataui/CollectionEditorView.h"

#include "dataui/CollectionEmptyState.h"
#include "dataui/CollectionTable.h"
#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"

#include <QVBoxLayout>

namespace tolvo {

CollectionEditorView::CollectionEditorView(MockupDocument& document, std::function<void()> onNewCollection, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_empty(new CollectionEmptyState(std::move(onNewCollection), this))
{
    setObjectName("collectionEditor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_empty);
    ModelBinding::bind(this, [this] { refresh(); });
}

CollectionTable* CollectionEditorView::table() const { return m_table.data(); }

void CollectionEditorView::refresh()
{
    const MockupDocument::CollectionList& collections = m_document.collections.get();
    // A selected id that matches no collection leaves shown null, the same as no selection at all.
    const std::optional<UUID> selected = m_document.selectedCollectionID.get();
    std::shared_ptr<DataCollection> shown;
    if (selected) {
        for (const std::shared_ptr<DataCollection>& collection : collections) {
            if (collection->id == *selected) {
                shown = collection;
                break;
            }
        }
    }
    // Deleting the table turns the QPointer null, so going from one collection to another falls
    // into the build branch just below, while a refresh of the same collection reaches
    // setCollection.
    if (m_table && (!shown || m_table->collectionID() != shown->id))
        delete m_table.data();
    if (shown && !m_table) {
        m_table = new CollectionTable(m_document, shown, this);
        layout()->addWidget(m_table);
    } else if (shown) {
        m_table->setCollection(shown);
    }
    m_empty->setHasCollections(!collections.empty());
    m_empty->setVisible(!shown);
}

} // namespace tolvo
