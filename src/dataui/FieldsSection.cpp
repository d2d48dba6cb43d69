/*
 * Keeps a list of field rows in step with one collection and carries out what the rows ask for. A
 * row's callback looks up the collection and field by ID, then either changes the collection
 * directly or, when values would be lost, goes through ask, a message box and answered to apply.
 * typeChange, deletion and localization decide which way it goes: a returned change means a
 * question, nullopt means go ahead. m_pending holds the one open question, while m_rows and
 * m_order hold the widgets by field ID and their order on screen.
 */
#include "dataui/FieldsSection.h"

#include "dataui/DataFieldTypes.h"
#include "dataui/FieldRow.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/Dialogs.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvo {

// The target type is part of a retype's identifier, so changing the same field to two different
// types gives two identifiers.
std::string FieldsSection::PendingChange::identifier() const
{
    switch (kind) {
    case Kind::deleteField: return "delete-" + field.id.toString();
    case Kind::retype: return "retype-" + field.id.toString() + "-" + std::string(EnumNaming<DataFieldType>::names.name(type));
    case Kind::share: return "share-" + field.id.toString();
    }
    return {};
}

// The numbered placeholders bind to arguments by position, so the argument order matters: in the
// share message the mode's name is the first and the field's name the second.
FieldsSection::Question FieldsSection::question(const PendingChange& change, const std::string& defaultModeName)
{
    const std::string& name = change.field.name;
    switch (change.kind) {
    case PendingChange::Kind::deleteField:
        return { localized("Delete “%@”?", name), localized("Delete Field"), localized("The values in “%@” will be removed.", name) };
    case PendingChange::Kind::retype:
        return { localized("Change “%1$@” to %2$@?", name, title(change.type)), localized("Change to %@", title(change.type)),
            localized("The values in “%@” will be removed.", name) };
    case PendingChange::Kind::share:
        return { localized("Use one value of “%@” for every mode?", name), localized("Use %@ Everywhere", defaultModeName),
            localized("Every mode will show the %1$@ values of “%2$@”; the other modes’ values will be removed.", defaultModeName, name) };
    }
    return {};
}

std::optional<FieldsSection::PendingChange> FieldsSection::typeChange(const DataCollection& collection, const DataField& field, DataFieldType type)
{
    // The type is read from the collection, since the passed field is a copy that may be older. A
    // field that is gone, a compatible type or a field without values needs no question.
    const std::optional<DataField> current = collection.field(field.id);
    if (!current || isCompatible(type, current->type) || !collection.fieldHasValues(field.id))
        return std::nullopt;
    return PendingChange { PendingChange::Kind::retype, field, type };
}

std::optional<FieldsSection::PendingChange> FieldsSection::deletion(const DataCollection& collection, const DataField& field)
{
    if (!collection.fieldHasValues(field.id))
        return std::nullopt;
    return PendingChange { PendingChange::Kind::deleteField, field };
}

std::optional<FieldsSection::PendingChange> FieldsSection::localization(const DataCollection& collection, const DataField& field, bool localized)
{
    // Giving each mode its own value drops nothing, so only the switch to one shared value can
    // lead to a question, and only when there are translated values to lose.
    if (localized || !collection.hasTranslatedValues(field.id))
        return std::nullopt;
    return PendingChange { PendingChange::Kind::share, field };
}

// Works by field ID alone; the rest of the stored field is a snapshot from the time of asking,
// used for the question's text.
void FieldsSection::apply(DataCollection& collection, const PendingChange& change)
{
    switch (change.kind) {
    case PendingChange::Kind::deleteField: collection.removeField(change.field.id); break;
    case PendingChange::Kind::retype: collection.setFieldType(change.type, change.field.id); break;
    case PendingChange::Kind::share: collection.setFieldLocalized(false, change.field.id); break;
    }
}

FieldsSection::FieldsSection(MockupDocument& document, const UUID& collectionID, QWidget* parent)
    : PanelSection("Fields", QStringLiteral("list.bullet.rectangle"), parent)
    , m_document(document)
    , m_collectionID(collectionID)
    , m_list(new QWidget)
    , m_addField(new PanelActionButton(localizedText("Add Field"), QStringLiteral("plus")))
{
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    addRow(m_list);
    addRow(m_addField);
    connect(m_addField, &QAbstractButton::clicked, this, [this] { openAddFieldMenu(); });
    // Bound last, because refresh needs the layout of m_list.
    ModelBinding::bind(this, [this] { refresh(); });
}

std::vector<FieldRow*> FieldsSection::rows() const
{
    // at() throws for an unknown ID. refresh keeps this from happening by updating m_order
    // whenever a row was added or removed.
    std::vector<FieldRow*> rows;
    for (const UUID& id : m_order)
        rows.push_back(m_rows.at(id));
    return rows;
}

FieldRow* FieldsSection::makeRow(const UUID& fieldID)
{
    auto* row = new FieldRow;
    // Every action finds the collection and the field again: undo and assistants replace them.
    const auto withField = [this, fieldID](auto action) {
        // Wraps an action so that the row's own arguments follow the collection and field found at
        // the time of the call. If either is gone, the request is dropped.
        return [this, fieldID, action](auto... arguments) {
            const auto collection = m_document.collection(m_collectionID);
            if (!collection)
                return;
            if (const std::optional<DataField> field = collection->field(fieldID))
                action(*collection, *field, arguments...);
        };
    };
    row->onSetLocalized = withField([this](DataCollection& collection, const DataField& field, bool localized) {
        if (auto change = localization(collection, field, localized))
            ask(std::move(*change));
        else
            collection.setFieldLocalized(localized, field.id);
    });
    row->onRename = withField([](DataCollection& collection, const DataField& field, const std::string& name) { collection.renameField(field.id, name); });
    row->onRetype = withField([this](DataCollection& collection, const DataField& field, DataFieldType type) {
        if (auto change = typeChange(collection, field, type))
            ask(std::move(*change));
        else
            collection.setFieldType(type, field.id);
    });
    row->onMove = withField([](DataCollection& collection, const DataField& field, std::int64_t offset) { collection.moveField(field.id, offset); });
    row->onDelete = withField([this](DataCollection& collection, const DataField& field) {
        if (auto change = deletion(collection, field))
            ask(std::move(*change));
        else
            collection.removeField(field.id);
    });
    return row;
}

// Drops the rows of removed fields, reuses or makes one for each field, then lays them out again
// if the order changed. Reusing a row by ID keeps its keyboard focus and any text being typed.
void FieldsSection::refresh()
{
    const auto collection = m_document.collection(m_collectionID);
    if (!collection)
        return;
    const std::vector<DataField>& fields = collection->fields.get();
    const bool hasModes = collection->modeSet.get()->modes.get().size() > 1;
    std::vector<UUID> order;
    for (const DataField& field : fields)
        order.push_back(field.id);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            // Deletion waits for the event loop, since the row may be the one whose callback led
            // here. Hiding it takes it off screen until then.
            it->second->hide();
            it->second->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    auto* layout = static_cast<QVBoxLayout*>(m_list->layout());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto it = m_rows.find(fields[i].id);
        if (it == m_rows.end())
            it = m_rows.emplace(fields[i].id, makeRow(fields[i].id)).first;
        // With three fields, index 0 is the first and index 2 the last, as 2 + 1 equals 3. A lone
        // field is both, and cannot be deleted from its menu.
        FieldRowPlace place { i == 0, i + 1 == fields.size(), fields.size() > 1, hasModes };
        it->second->setField(fields[i], place);
    }
    // Renames and type changes leave the IDs in place and skip this step. Otherwise all rows are
    // taken out before being appended again, so going from A, B, C to B, A, C needs no insert
    // positions. Each ID has its row by now, which at() depends on.
    if (order != m_order) {
        for (const UUID& id : order)
            layout->removeWidget(m_rows.at(id));
        for (const UUID& id : order) {
            layout->addWidget(m_rows.at(id));
            m_rows.at(id)->show();
        }
        m_order = std::move(order);
        orderTabStops();
    }
}

QMenu* FieldsSection::openAddFieldMenu()
{
    if (m_addFieldMenu)
        m_addFieldMenu->close();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor tint = WindowTheme::colors().label;
    for (DataFieldType type : dataFieldTypeMenuOrder) {
        menu->addAction(tintedSymbolIcon(dataFieldTypeSymbol(type), tint), mnemonicSafe(QString::fromStdString(title(type))), this,
            [this, type] { addField(type); });
    }
    m_addFieldMenu = menu;
    menu->popup(m_addField->mapToGlobal(QPoint(0, m_addField->height())));
    return menu;
}

void FieldsSection::addField(DataFieldType type)
{
    // Looked up when the type is chosen, as the collection may have gone while the menu was open.
    const auto collection = m_document.collection(m_collectionID);
    if (!collection)
        return;
    DataField field = newDataField(type, collection->uniqueFieldName(proposedFieldName(type)));
    collection->fields.mutate([&](std::vector<DataField>& fields) { fields.push_back(std::move(field)); });
}

void FieldsSection::ask(PendingChange change)
{
    // One question at a time: a request made while another waits for its answer is dropped.
    if (m_pending)
        return;
    m_pending = std::move(change);
    // Posted: the menu that asked is still closing.
    QTimer::singleShot(0, this, [this] {
        // The collection can disappear before the posted call runs. m_pending is cleared in that
        // case, or ask would turn down every later request.
        const auto collection = m_document.collection(m_collectionID);
        if (!m_pending || !collection) {
            m_pending.reset();
            return;
        }
        // The first mode is the default one, whose values stay when a field becomes shared.
        const Question texts = question(*m_pending, collection->modeSet.get()->modes.get().front().name);
        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.text = QString::fromStdString(texts.title);
        request.informativeText = QString::fromStdString(texts.message);
        // The order counts: the answer is read by index, and 0 has to be the destructive button.
        request.buttons = { { QString::fromStdString(texts.button), MessageButton::Role::destructive },
            { localizedText("Cancel"), MessageButton::Role::cancel } };
        // The answer may come after the section is deleted; the QPointer is null then and the
        // answer is ignored.
        QPointer<FieldsSection> self(this);
        Dialogs::shared().showMessage(window(), request, [self](MessageAnswer answer) {
            if (self)
                self->answered(answer.button == 0);
        });
    });
}

void FieldsSection::answered(bool confirmed)
{
    const std::optional<PendingChange> change = std::move(m_pending);
    // Moving from an optional leaves it engaged, so without this reset ask would still see a
    // pending change. It is cleared before the answer is looked at, so Cancel frees the way for
    // the next question too.
    m_pending.reset();
    if (!confirmed || !change)
        return;
    // Found again, because the document can change while the message is open.
    if (const auto collection = m_document.collection(m_collectionID))
        apply(*collection, *change);
}

} // namespace tolvo
