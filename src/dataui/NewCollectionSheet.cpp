/*
 * Builds a dialog that collects a name and a list of typed fields and turns them into a data
 * collection. The fields live twice, as data in m_fields and as widgets in m_rows, joined by the
 * field's id, through which edits in a row reach the data. Adding or removing a field ends in
 * fieldsChanged, which resets the remove buttons and the tab order and goes on to updateValidation
 * for the message, the create button and, while visible, the height. Creating and rejecting meet
 * in finish, which marks the sheet done before it calls the host.
 */
#include "dataui/NewCollectionSheet.h"

#include "dataui/DataFieldTypes.h"
#include "model/MockupDocument.h"
#include "model/StringFunctions.h"
#include "platform/localized/Localized.h"
#include "ui/DefaultPushButton.h"
#include "ui/ForegroundColor.h"
#include "ui/OneLineName.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelScrollBar.h"
#include "ui/PanelText.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowFocus.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace tolvo {

std::optional<std::string> newCollectionValidationMessage(const std::vector<DataField>& fields)
{
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const DataField& field : fields)
        names.push_back(trimmingWhitespaceAndNewlines(field.name));
    // Blank names are looked for in the whole list first, so an empty name beside two equal ones
    // gives the message about the empty one.
    if (std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); }))
        return localized("Every field needs a name.");
    std::unordered_set<std::string> seen;
    for (const std::string& name : names) {
        // The second part of insert's result is false when the set already holds the name.
        if (!seen.insert(name).second)
            return localized("Field names must be unique.");
    }
    return std::nullopt;
}

int newCollectionFieldListHeight(int rowsHeight, int restHeight, int screenHeight, int minimumHeight)
{
    // With rows of 400, a rest of 300 and a screen of 600, the list gets 300. On a screen of 320
    // with a minimum of 30 only 20 would be left, so it gets 30 and the sheet stands taller than
    // the screen. The outer min keeps the minimum from stretching a shorter list.
    return std::min(rowsHeight, std::max(minimumHeight, screenHeight - restHeight));
}

int newCollectionSheetTop(int top, int height, int screenTop, int screenBottom)
{
    // On a screen from 0 to 1000, a sheet 400 tall at 700 moves to 600. One 1100 tall would need
    // to start at -100; the outer max holds it at 0, so its foot runs off the screen, not its top.
    return std::max(screenTop, std::min(top, screenBottom - height));
}

NewCollectionSheet::NewCollectionSheet(std::shared_ptr<MockupDocument> document, OnDone onDone, QWidget* parent)
    : QDialog(parent)
    , m_document(std::move(document))
    , m_onDone(std::move(onDone))
    , m_fields(DataCollection::defaultFields())
{
    setWindowTitle(localizedText("New Collection"));
    setWindowModality(Qt::WindowModal);
    // The wrapped labels' height depends on the width, and fitHeight asks the layout for its
    // height at this same width.
    setFixedWidth(sheetWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    auto* title = new QLabel(localizedText("New Collection"));
    title->setFont(textStyleFont(TextStyle::title3, QFont::DemiBold));
    auto* subtitle = new WrappedLabel(localizedText("Define the fields each row will have. You can change them later."));
    subtitle->setFont(textStyleFont(TextStyle::callout));
    // applyColors finds the labels to tint by this object name.
    subtitle->setObjectName(QStringLiteral("secondary"));
    header->addWidget(title);
    header->addWidget(subtitle);
    layout->addLayout(header);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* nameLabel = new QLabel(localizedText("Name"));
    m_name = new QLineEdit(QString::fromStdString(localized("Collection")));
    m_name->setAccessibleName(localizedText("Name"));
    keepNameOnOneLine(m_name);
    nameLabel->setBuddy(m_name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);

    auto* fieldsBox = new QVBoxLayout;
    fieldsBox->setSpacing(8);
    auto* fieldsTitle = new QLabel(localizedText("Fields"));
    fieldsTitle->setFont(textStyleFont(TextStyle::headline));
    fieldsBox->addWidget(fieldsTitle);
    auto* fieldList = new QWidget;
    fieldList->setAutoFillBackground(false);
    m_fieldLayout = new QVBoxLayout(fieldList);
    m_fieldLayout->setContentsMargins(0, 0, 0, 0);
    m_fieldLayout->setSpacing(8);
    m_fieldScroll = new QScrollArea;
    m_fieldScroll->setFrameShape(QFrame::NoFrame);
    m_fieldScroll->setFocusPolicy(Qt::NoFocus);
    // The list follows the viewport's width, which it must, as the horizontal scroll bar is off.
    m_fieldScroll->setWidgetResizable(true);
    m_fieldScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fieldScroll->viewport()->setAutoFillBackground(false);
    stylePanelScrollBars(*m_fieldScroll);
    m_fieldScroll->setWidget(fieldList);
    fieldsBox->addWidget(m_fieldScroll);
    m_addField = new QPushButton(mnemonicSafe(localizedText("Add Field")));
    m_addField->setIconSize(QSize(12, 12));
    fieldsBox->addWidget(m_addField, 0, Qt::AlignLeft);
    layout->addLayout(fieldsBox);

    m_validation = new WrappedLabel;
    m_validation->setFont(textStyleFont(TextStyle::caption));
    m_validation->setTextFormat(Qt::PlainText);
    layout->addWidget(m_validation);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(mnemonicSafe(localizedText("Cancel")));
    m_create = new DefaultPushButton(mnemonicSafe(localizedText("Create")));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    // A click presses a button without giving it the keys, so Return stays with the default.
    for (QPushButton* button : { m_addField, m_cancel, m_create })
        button->setFocusPolicy(Qt::TabFocus);
    layout->addLayout(buttons);

    // The default fields get only their rows here; one fieldsChanged at the end covers them
    // together.
    for (const DataField& field : m_fields)
        appendRow(field);

    connect(m_addField, &QPushButton::clicked, this, [this] { openAddFieldMenu(); });
    connect(m_cancel, &QPushButton::clicked, this, &NewCollectionSheet::reject);
    connect(m_create, &QPushButton::clicked, this, &NewCollectionSheet::create);
    applyColors();
    // The sheet is not visible yet, so this leaves its height alone until showEvent.
    fieldsChanged();
}

NewCollectionSheet* NewCollectionSheet::present(std::shared_ptr<MockupDocument> document, QWidget* window)
{
    // A sheet that is done but awaits its deferred deletion is still a child of the window, so
    // m_done tells it from an open one.
    for (NewCollectionSheet* open : window->findChildren<NewCollectionSheet*>(Qt::FindDirectChildrenOnly)) {
        if (!open->m_done)
            return open;
    }
    // The callback has to know the sheet it closes, so it is set after construction.
    auto* sheet = new NewCollectionSheet(std::move(document), {}, window);
    sheet->m_onDone = [sheet = QPointer<NewCollectionSheet>(sheet)](const std::shared_ptr<DataCollection>&) {
        if (!sheet)
            return;
        sheet->hide();
        // Deleted later, not here: this runs inside finish, and reject goes on to QDialog::reject
        // on the same sheet.
        sheet->deleteLater();
    };
    giveKeysBackWhenHidden(sheet);
    sheet->open();
    return sheet;
}

// Builds the widgets of one field and records them under its id. The field must already be in
// m_fields, because the handlers look it up there when the user edits the row.
void NewCollectionSheet::appendRow(const DataField& field)
{
    FieldRow row;
    row.id = field.id;
    row.row = new QWidget;
    auto* layout = new QHBoxLayout(row.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    row.icon = new SymbolView(dataFieldTypeSymbol(field.type), 14, 18, [](const ThemeColors& c) { return c.secondaryLabel; });
    row.name = new QLineEdit(QString::fromStdString(field.name));
    row.name->setPlaceholderText(localizedText("Field name"));
    row.name->setAccessibleName(localizedText("Field name"));
    keepNameOnOneLine(row.name);
    row.type = new QComboBox;
    row.type->setFixedWidth(130);
    row.type->setAccessibleName(localizedText("Type"));
    // The type travels as the item's data, so the menu's order need not follow the enum's values.
    for (DataFieldType type : dataFieldTypeMenuOrder)
        row.type->addItem(mnemonicSafe(QString::fromStdString(title(type))), int(type));
    // findData gives -1 for a type that is not in the menu, which would leave the box with nothing
    // chosen.
    row.type->setCurrentIndex(row.type->findData(int(field.type)));
    // The handlers keep the id, not an index or a pointer, because the elements of m_fields move
    // as fields come and go.
    row.remove = new PanelIconButton("Remove Field", QStringLiteral("minus.circle"), [this, id = field.id] { removeField(id); });
    layout->addWidget(row.icon);
    layout->addWidget(row.name, 1);
    layout->addWidget(row.type);
    layout->addWidget(row.remove);
    m_fieldLayout->addWidget(row.row);
    // Shown now, not on the next turn as a row added to a shown sheet would be, so that the
    // sheet's height counts it at once.
    row.row->show();

    // textEdited and activated answer the user only. Code that calls setText or setCurrentIndex on
    // these controls has to change m_fields as well.
    connect(row.name, &QLineEdit::textEdited, this, [this, id = field.id](const QString& text) {
        if (DataField* changed = entry(id)) {
            changed->name = text.toStdString();
            updateValidation();
        }
    });
    connect(row.type, &QComboBox::activated, this, [this, id = field.id, combo = row.type, icon = row.icon](int index) {
        DataField* changed = entry(id);
        if (!changed)
            return;
        // Only the type changes: whether the field is shared stays as it was made.
        changed->type = DataFieldType(combo->itemData(index).toInt());
        // No validation follows, as the message depends on the names alone.
        icon->setSymbol(dataFieldTypeSymbol(changed->type));
    });
    m_rows.push_back(row);
    // The new combo box has no item icons until this runs.
    applyColors();
}

// The pointer goes into m_fields, so it holds only until a field is added or removed. Null for an
// unknown id.
DataField* NewCollectionSheet::entry(const UUID& fieldID)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const DataField& field) { return field.id == fieldID; });
    return it == m_fields.end() ? nullptr : &*it;
}

QMenu* NewCollectionSheet::openAddFieldMenu()
{
    if (m_addFieldMenu)
        m_addFieldMenu->close();
    auto* menu = new QMenu(this);
    // Closing deletes the menu, and the QPointer in m_addFieldMenu then turns null by itself.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor tint = WindowTheme::colors().label;
    for (DataFieldType type : dataFieldTypeMenuOrder) {
        QAction* item = menu->addAction(tintedSymbolIcon(dataFieldTypeSymbol(type), tint), mnemonicSafe(QString::fromStdString(title(type))));
        connect(item, &QAction::triggered, this, [this, type] { addField(type); });
    }
    m_addFieldMenu = menu;
    // popup returns at once, unlike exec, so the caller gets the menu while it is open.
    menu->popup(m_addField->mapToGlobal(QPoint(0, m_addField->height())));
    return menu;
}

void NewCollectionSheet::addField(DataFieldType type)
{
    // Not made unique here: a second "text" shows the message until the user renames one.
    m_fields.push_back(newDataField(type, proposedFieldName(type)));
    // The data comes first, then the row, then fieldsChanged, which walks m_rows and needs the new
    // row in it.
    appendRow(m_fields.back());
    fieldsChanged();
    // With the proposed name selected, typing replaces it.
    m_rows.back().name->setFocus();
    m_rows.back().name->selectAll();
    // Once the list has laid the row out, a list that scrolls shows it.
    QTimer::singleShot(0, this, [this, row = QPointer<QWidget>(m_rows.back().row)] {
        // Null when the row was deleted before this turn of the event loop.
        if (row)
            m_fieldScroll->ensureWidgetVisible(row, 0, 0);
    });
}

// fieldID can refer to the id held by the clicked button's own handler, another reason for that
// button to outlive this call.
void NewCollectionSheet::removeField(const UUID& fieldID)
{
    std::erase_if(m_fields, [&](const DataField& field) { return field.id == fieldID; });
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->id == fieldID) {
            // Later: the click that asked for it is still being delivered to the row's button.
            it->row->hide();
            it->row->deleteLater();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    fieldsChanged();
}

void NewCollectionSheet::fieldsChanged()
{
    // The last field's button is disabled, so clicks cannot empty the list.
    const bool single = m_fields.size() == 1;
    for (const FieldRow& row : m_rows)
        row.remove->setEnabled(!single);
    // Tab goes as the sheet reads, whatever order its parts were made in.
    QWidget* previous = m_name;
    // Each call places one widget after the one before it, so the chain has to run without a gap
    // from the name through the rows to the buttons.
    const auto follow = [&previous](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    for (const FieldRow& row : m_rows) {
        follow(row.name);
        follow(row.type);
        follow(row.remove);
    }
    follow(m_addField);
    follow(m_cancel);
    follow(m_create);
    updateValidation();
}

void NewCollectionSheet::updateValidation()
{
    const std::optional<std::string> message = newCollectionValidationMessage(m_fields);
    m_validation->setText(message ? QString::fromStdString(*message) : QString());
    m_validation->setVisible(message.has_value());
    m_create->setEnabled(!message);
    // A message that comes or goes changes the height needed. Before the sheet shows, the first
    // fit is left to showEvent.
    if (isVisible())
        fitHeight();
}

// Measures twice: with the list at zero height to learn what the rest takes, then with the list's
// chosen height to size the whole sheet.
void NewCollectionSheet::fitHeight()
{
    QLayout* sheet = layout();
    // Taken from the rows' own layout, since the scroll area's height is what is being worked out.
    const int rowsHeight = m_fieldLayout->totalSizeHint().height();
    // The sheet's height without the list, from its layout laid anew.
    m_fieldScroll->setFixedHeight(0);
    // Makes the layout take in the new list height now, so that the next measure does not rest on
    // the old one.
    sheet->activate();
    const int restHeight = sheet->totalHeightForWidth(sheetWidth);
    const QScreen* shownOn = screen();
    const QRect available = shownOn ? shownOn->availableGeometry() : QRect();
    // The window's frame takes its share of the screen too.
    const int frameHeight = frameGeometry().height() - height();
    // Without a screen the limit is just what the content wants, so the list gets its full height.
    const int screenHeight = shownOn ? available.height() - frameHeight : rowsHeight + restHeight;
    const int oneRow = m_rows.empty() ? 0 : m_rows.front().row->sizeHint().height();
    m_fieldScroll->setFixedHeight(newCollectionFieldListHeight(rowsHeight, restHeight, screenHeight, oneRow));
    sheet->activate();
    resize(sheetWidth, sheet->totalHeightForWidth(sheetWidth));
    // A sheet that grew past the screen's foot moves up, so its buttons stay in reach.
    if (shownOn && isVisible()) {
        // QRect's bottom is its last row, 1079 for a screen from 0 that is 1080 tall, so the 1
        // added gives the edge 1080. The tops are the frame's, which is also what move expects.
        const int top = newCollectionSheetTop(frameGeometry().top(), frameHeight + height(), available.top(), available.bottom() + 1);
        if (top != frameGeometry().top())
            move(x(), top);
    }
}

void NewCollectionSheet::create()
{
    // create can be called without the button, so it checks the fields itself instead of relying
    // on the button being disabled.
    if (m_done || newCollectionValidationMessage(m_fields))
        return;
    // Trimmed in a copy, so the rows and m_fields still agree on what was typed.
    std::vector<DataField> fields = m_fields;
    for (DataField& field : fields)
        field.name = trimmingWhitespaceAndNewlines(field.name);
    finish(m_document->addCollection(trimmingWhitespaceAndNewlines(m_name->text().toStdString()), fields));
}

void NewCollectionSheet::reject()
{
    // A rejection after the sheet is done does not call the host again. QDialog::reject runs
    // either way, so the dialog closes even when the callback does not close it.
    if (!m_done)
        finish(nullptr);
    QDialog::reject();
}

void NewCollectionSheet::finish(std::shared_ptr<DataCollection> collection)
{
    // Set before the call, so a callback that leads back to create or reject finds the sheet done.
    // After create, closing the sheet is left to the callback.
    m_done = true;
    if (m_onDone)
        m_onDone(std::move(collection));
}

void NewCollectionSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Changes made while the sheet was hidden skipped the fit, so it is made up here.
    fitHeight();
    m_name->setFocus();
    m_name->selectAll();
}

void NewCollectionSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The colours and icon tints are set by hand from the theme, so a new palette has to set them
    // again.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void NewCollectionSheet::applyColors()
{
    const ThemeColors& colors = WindowTheme::colors();
    setForegroundColor(m_validation, colors.red);
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("secondary")))
        setForegroundColor(label, colors.secondaryLabel);
    m_addField->setIcon(tintedSymbolIcon(QStringLiteral("plus"), colors.label));
    for (const FieldRow& row : m_rows) {
        // Each item is tinted, not just the chosen one, with its type read back from the item's
        // data.
        for (int i = 0; i < row.type->count(); ++i)
            row.type->setItemIcon(i, tintedSymbolIcon(dataFieldTypeSymbol(DataFieldType(row.type->itemData(i).toInt())), colors.label));
    }
}

} // namespace tolvo
