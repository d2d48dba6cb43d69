#include "dataui/RowSection.h"

#include "dataui/CollectionRowActions.h"
#include "dataui/DataFieldTypes.h"
#include "dataui/RowImageEditor.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/Dialogs.h"
#include "ui/FieldUndo.h"
#include "ui/ForegroundColor.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelText.h"
#include "ui/PanelTextArea.h"
#include "ui/PanelTextField.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tolvo {

std::string rowSectionTitle(std::int64_t position, std::size_t modeCount, const std::string& activeModeName)
{
    if (modeCount < 2)
        return localized("Row %lld", ShownCount(position));
    return localized("Row %1$lld · %2$@", ShownCount(position), activeModeName);
}

std::int64_t rowSectionPosition(const DataCollection& collection, const UUID& rowID)
{
    const std::vector<DataRow>& rows = collection.rows.get();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == rowID)
            return std::int64_t(i) + 1;
    }
    return 1;
}

namespace {

QString rowSectionText(const DataValue& value)
{
    const std::string* text = value.asText();
    return text ? QString::fromStdString(*text) : QString();
}

} // namespace

RowSection::RowSection(MockupDocument& document, const UUID& collectionID, const UUID& rowID, QWidget* parent)
    : PanelSection("Row", QStringLiteral("list.bullet.below.rectangle"), parent)
    , m_document(document)
    , m_collectionID(collectionID)
    , m_rowID(rowID)
    , m_fields(new QWidget)
    , m_loadError(new WrappedLabel)
{
    auto* layout = new QVBoxLayout(m_fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    addRow(m_fields);
    m_loadError->setTextFormat(Qt::PlainText);
    m_loadError->setFont(textStyleFont(TextStyle::caption));
    m_loadError->hide();
    setForegroundColor(m_loadError, WindowTheme::colors().red);
    addRow(m_loadError);
    m_binding = ModelBinding::bind(this, [this] { refresh(); });
}

void RowSection::setRowID(const UUID& rowID)
{
    if (rowID == m_rowID)
        return;
    m_rowID = rowID;
    m_binding->refreshNow();
}

void RowSection::refreshNow() { m_binding->refreshNow(); }

RowSection::Editor RowSection::makeEditor(const DataField& field)
{
    Editor editor;
    editor.fieldID = field.id;
    editor.type = field.type;
    editor.box = new QWidget;
    auto* layout = new QVBoxLayout(editor.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* caption = new QHBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(4);
    // The field's name on one line, cut with "…" when long.
    editor.label = new OneLineLabel(textStyleFont(TextStyle::caption, QFont::Medium), [](const ThemeColors& c) { return c.secondaryLabel; });
    caption->addWidget(new SymbolView(dataFieldTypeSymbol(field.type), 11, 14, [](const ThemeColors& c) { return c.secondaryLabel; }));
    caption->addWidget(editor.label, 1);
    layout->addLayout(caption);
    const UUID fieldID = field.id;
    // Every write finds the collection again: undo and assistants replace it.
    const auto write = [this, fieldID](const QString& text) {
        if (const auto collection = m_document.collection(m_collectionID); collection && collection->hasRow(m_rowID))
            collection->setValue(DataValue::text(text.toStdString()), m_rowID, fieldID);
    };
    switch (field.type) {
    case DataFieldType::text: {
        auto* face = new PanelTextField;
        editor.line = face->lineEdit();
        useDocumentHistory(editor.line);
        connect(editor.line, &QLineEdit::textEdited, this, write);
        layout->addWidget(face);
        break;
    }
    case DataFieldType::longText:
        editor.area = new PanelTextArea("");
        editor.area->setLineBounds(longTextMinLines, longTextMaxLines);
        editor.area->onEdit = write;
        layout->addWidget(editor.area);
        break;
    case DataFieldType::image:
        editor.image = new RowImageEditor;
        editor.image->onChoose = [this, fieldID] { chooseImage(fieldID); };
        editor.image->onDrop = [this, fieldID](const std::string& path) { importImage(fieldID, path); };
        editor.image->onRemove = [this, fieldID] {
            if (const auto collection = m_document.collection(m_collectionID); collection && collection->hasRow(m_rowID))
                clearCellImage(m_document, *collection, m_rowID, fieldID);
        };
        layout->addWidget(editor.image);
        break;
    }
    return editor;
}

void RowSection::refresh()
{
    const auto collection = m_document.collection(m_collectionID);
    if (!collection)
        return;
    const DocumentModes& modes = *collection->modeSet.get();
    const std::vector<DataMode>& modeList = modes.modes.get();
    const std::string defaultName = modeList.front().name;
    const UUID defaultID = modeList.front().id;
    // A long mode name, last in the title, is what the section's narrow header cuts.
    setHeaderTitle(QString::fromStdString(rowSectionTitle(rowSectionPosition(*collection, m_rowID), modeList.size(), modes.activeMode().name)));

    const std::vector<DataField>& fields = collection->fields.get();
    bool sameFields = fields.size() == m_editors.size();
    for (std::size_t i = 0; sameFields && i < fields.size(); ++i)
        sameFields = fields[i].id == m_editors[i].fieldID && fields[i].type == m_editors[i].type;
    if (!sameFields) {
        // Keep the editors that still fit, so a field being typed in keeps its caret.
        std::vector<Editor> kept;
        for (const DataField& field : fields) {
            auto it = std::find_if(m_editors.begin(), m_editors.end(), [&](const Editor& e) { return e.fieldID == field.id && e.type == field.type; });
            if (it != m_editors.end()) {
                kept.push_back(*it);
                m_editors.erase(it);
            } else {
                kept.push_back(makeEditor(field));
            }
        }
        for (const Editor& gone : m_editors) {
            gone.box->hide();
            gone.box->deleteLater();
        }
        m_editors = std::move(kept);
        auto* layout = static_cast<QVBoxLayout*>(m_fields->layout());
        for (const Editor& editor : m_editors)
            layout->removeWidget(editor.box);
        for (const Editor& editor : m_editors) {
            layout->addWidget(editor.box);
            editor.box->show();
        }
        orderTabStops();
    }

    for (std::size_t i = 0; i < fields.size(); ++i) {
        const DataField& field = fields[i];
        Editor& editor = m_editors[i];
        editor.label->setText(QString::fromStdString(field.name));
        const DataValue active = collection->value(m_rowID, field.id);
        const bool fallsBack = collection->isFallback(m_rowID, field.id);
        const DataValue fallback = collection->value(m_rowID, field.id, defaultID);
        if (editor.line) {
            showModelText(editor.line, rowSectionText(active));
            editor.line->setPlaceholderText(fallsBack ? rowSectionText(fallback) : QString());
            editor.line->setAccessibleName(QString::fromStdString(field.name));
        } else if (editor.area) {
            editor.area->setText(rowSectionText(active));
            editor.area->editor()->setPlaceholderText(fallsBack ? rowSectionText(fallback) : QString());
            editor.area->editor()->setAccessibleName(QString::fromStdString(field.name));
        } else if (editor.image) {
            const DataValue shown = active.isEmpty() ? fallback : active;
            editor.image->setImage(m_document.asset(shown.imageID()), fallsBack, defaultName);
        }
    }
}

void RowSection::chooseImage(const UUID& fieldID)
{
    m_imageField = fieldID;
    QPointer<RowSection> self(this);
    Dialogs::shared().openImage(window(), localizedText("Choose Image"), [self](std::optional<QString> path) {
        if (!self)
            return;
        const std::optional<UUID> field = std::exchange(self->m_imageField, std::nullopt);
        if (path && field)
            self->importImage(*field, path->toStdString());
    });
}

void RowSection::importImage(const UUID& fieldID, const std::string& path)
{
    // The document may have changed while the dialog was open: only an image field of a row
    // that is still there takes the file.
    const CellImageImport result = importImageIntoCell(m_document, m_collectionID, m_rowID, fieldID, path);
    switch (result.outcome) {
    case CellImageImport::Outcome::imported: showLoadError(std::nullopt); break;
    case CellImageImport::Outcome::failed: showLoadError(result.message); break;
    case CellImageImport::Outcome::skipped: break;
    }
}

void RowSection::showLoadError(std::optional<std::string> message)
{
    m_loadError->setText(message ? QString::fromStdString(*message) : QString());
    m_loadError->setVisible(message.has_value());
}

void RowSection::changeEvent(QEvent* event)
{
    PanelSection::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    setForegroundColor(m_loadError, WindowTheme::colors().red);
}

} // namespace tolvo
