/*
 * Keeps an inspector section's name field and row count in step with one collection. The section
 * holds only the collection's id and looks the object up on each refresh and commit, so it does
 * nothing when the document has no collection under that id. Text flows from the model to the
 * field in refresh() and back in commitName(), and both record the name last shown so that a
 * refresh can tell a real rename from other changes.
 */
#include "dataui/CollectionSection.h"

#include "dataui/CollectionListView.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineName.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/TabularLabel.h"
#include "ui/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tolvo {

CollectionSection::CollectionSection(MockupDocument& document, const UUID& collectionID, QWidget* parent)
    : PanelSection("Collection", QStringLiteral("tablecells"), parent)
    , m_document(document)
    , m_collectionID(collectionID)
    , m_nameField(new PanelTextField)
    , m_name(m_nameField->lineEdit())
    , m_rowCount(new TabularLabel)
{
    m_name->setPlaceholderText(localizedText("Name"));
    m_name->setAccessibleName(localizedText("Name"));
    keepNameOnOneLine(m_name);
    limitUndoToTyping(m_name);
    // Only Return commits: leaving the field keeps the typed text and the collection's name.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { commitName(); });
    addRow(m_nameField);

    auto* rows = new QWidget;
    auto* layout = new QHBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(localizedText("Rows"));
    label->setFont(textStyleFont(TextStyle::callout));
    m_rowCount->setFont(textStyleFont(TextStyle::callout));
    m_rowCount->setAccessibleName(localizedText("Rows"));
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(m_rowCount);
    addRow(rows);
    ModelBinding::bind(this, [this] { refresh(); });
}

void CollectionSection::refresh()
{
    const auto collection = m_document.collection(m_collectionID);
    if (!collection)
        return;
    const std::string& name = collection->name.get();
    // The field is rewritten only when the model's name differs from the last one shown, so a
    // change in the row count leaves half-typed text alone. m_shown lets the first pass through
    // even for an empty name, which would equal the initial m_shownName.
    if (!m_shown || name != m_shownName) {
        m_shown = true;
        m_shownName = name;
        showModelText(m_name, QString::fromStdString(name));
    }
    m_rowCount->setText(QString::fromStdString(formattedCount(std::int64_t(collection->rows.get().size()))));
}

void CollectionSection::commitName()
{
    const auto collection = m_document.collection(m_collectionID);
    if (!collection)
        return;
    if (const auto name = renamedCollectionName(m_document, *collection, m_name->text().toStdString()))
        collection->name.set(*name);
    // The name is read back from the collection, so an entry that gave no new name is replaced in
    // the field by the one still in force.
    m_shownName = collection->name.get();
    m_name->setText(QString::fromStdString(m_shownName));
}

} // namespace tolvo
