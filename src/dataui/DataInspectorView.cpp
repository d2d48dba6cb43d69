/*
 * Shows the sections of the selected collection and, below them, the section of a single selected
 * row. The model binding calls refresh(), which compares the selection with m_shownCollectionID
 * and rebuilds the collection's sections only when it has changed. The QPointers turn null when a
 * section is deleted, so they also tell whether one exists.
 */
#include "dataui/DataInspectorView.h"

#include "dataui/CollectionSection.h"
#include "dataui/FieldsSection.h"
#include "dataui/RowSection.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/ModelBinding.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"

#include <QVBoxLayout>

namespace tolvo {

DataInspectorView::DataInspectorView(MockupDocument& document, QWidget* parent)
    : QScrollArea(parent)
    , m_document(document)
{
    setObjectName("dataInspector");
    setFrameShape(QFrame::NoFrame);
    stylePanelScrollBars(*this);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(localizedText("Collection"));
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(10);
    // The sections are inserted above this stretch, which keeps them at the top.
    m_column->addStretch(1);
    setWidget(content);
    // setWidget() turns the content's fill on, so it is switched off afterwards.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Bound last, since refresh() needs m_column.
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

DataInspectorView::~DataInspectorView() = default;

CollectionSection* DataInspectorView::collectionSection() const { return m_collectionSection; }
FieldsSection* DataInspectorView::fieldsSection() const { return m_fieldsSection; }
RowSection* DataInspectorView::rowSection() const { return m_rowSection; }

void DataInspectorView::refreshNow() { m_binding->refreshNow(); }

void DataInspectorView::refresh()
{
    const auto collection = m_document.collection(m_document.selectedCollectionID.get());
    // A selected id whose collection is gone counts as no selection, so its sections are removed.
    const std::optional<UUID> shown = collection ? std::optional(collection->id) : std::nullopt;
    if (shown != m_shownCollectionID) {
        // Another collection: its sections start with fresh view state.
        delete m_collectionSection;
        delete m_fieldsSection;
        delete m_rowSection;
        m_shownCollectionID = shown;
        if (shown) {
            m_collectionSection = new CollectionSection(m_document, *shown);
            m_fieldsSection = new FieldsSection(m_document, *shown);
            m_column->insertWidget(0, m_collectionSection);
            m_column->insertWidget(1, m_fieldsSection);
        }
    }
    // The row section lives while a single row stays selected, also from one row to another,
    // so what it shows (a failed import's message) stays with it.
    const std::optional<DataRow> row = shown ? m_document.selectedRow() : std::nullopt;
    if (!row) {
        delete m_rowSection;
    } else if (m_rowSection) {
        m_rowSection->setRowID(row->id);
    } else {
        // A row is looked up only with a collection shown, so `*shown` holds a value. Index 2
        // below is the place after the two collection sections.
        m_rowSection = new RowSection(m_document, *shown, row->id);
        m_column->insertWidget(2, m_rowSection);
    }
}

} // namespace tolvo
