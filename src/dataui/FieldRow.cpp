/*
 * Shows one field and turns what the user does into calls to the owner's callbacks, without
 * touching the model. The owner passes the field and its place through setField, and the row keeps
 * copies that the options menu reads when it opens. A rename, retype, move or delete goes out
 * through a callback, and its result shows once the owner calls setField again. A callback left
 * unset makes its action do nothing.
 */
#include "dataui/FieldRow.h"

#include "dataui/DataFieldTypes.h"
#include "platform/localized/Localized.h"
#include "ui/ApplicationStyle.h"
#include "ui/FieldUndo.h"
#include "ui/ModelBinding.h"
#include "ui/OneLineName.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/PanelTextField.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolView.h"
#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace tolvo {

std::string fieldTypeMenuTooltip(DataFieldType type) { return localized("%@ · click to change the type", title(type)); }

// The child widgets start without a parent; adding them to the layout gives them to the row, which
// then deletes them. m_name points into m_nameField, so m_nameField has to stay declared before
// it.
FieldRow::FieldRow(QWidget* parent)
    : QWidget(parent)
    , m_typeButton(new PanelIconButton("", QString(), [this] { openTypeMenu(); }))
    , m_nameField(new PanelTextField)
    , m_name(m_nameField->lineEdit())
    , m_sharedMark(new SymbolView(QStringLiteral("square.on.square"), 12, 16, [](const ThemeColors& c) { return c.secondaryLabel; }))
    , m_optionsButton(new PanelIconButton("Field options", QStringLiteral("ellipsis"), [this] { openOptionsMenu(); }))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_name->setPlaceholderText(localizedText("Field name"));
    m_name->setAccessibleName(localizedText("Field name"));
    keepNameOnOneLine(m_name);
    limitUndoToTyping(m_name);
    m_sharedMark->setToolTip(localizedText("Same in every mode"));
    m_sharedMark->setAccessibleName(localizedText("Same in every mode"));
    m_sharedMark->hide();
    // Narrow labels, so the name field gets the width.
    m_typeButton->setBoxSize({ 18, 22 });
    m_optionsButton->setBoxSize({ 18, 18 });
    // The options button reads its name aloud; its tooltip would only repeat it.
    m_optionsButton->setToolTip(QString());
    layout->addWidget(m_typeButton);
    layout->addWidget(m_nameField, 1);
    layout->addWidget(m_sharedMark);
    layout->addWidget(m_optionsButton);
    // Return and leaving the field both commit; each edit session commits once.
    connect(m_name, &QLineEdit::editingFinished, this, [this] { commitName(); });
}

FieldRow::~FieldRow()
{
    // The name field loses the keys only once the row and its owner are half gone: too late to
    // commit what it holds.
    disconnect(m_name, nullptr, this, nullptr);
}

void FieldRow::setField(const DataField& field, const FieldRowPlace& place)
{
    // Compares with the last name from the model, not with the text in the field, so a refresh for
    // some other reason leaves half-typed text alone. m_shown makes the first call write the name
    // in any case.
    const bool renamed = !m_shown || field.name != m_field.name;
    m_field = field;
    m_place = place;
    m_shown = true;
    if (renamed)
        showModelText(m_name, QString::fromStdString(field.name));
    const QString typeTitle = QString::fromStdString(title(field.type));
    m_typeButton->setSystemImage(dataFieldTypeSymbol(field.type));
    m_typeButton->setToolTip(plainTooltip(QString::fromStdString(fieldTypeMenuTooltip(field.type))));
    m_typeButton->setAccessibleName(QString::fromStdString(localized("Type: %@", title(field.type))));
    // With a single mode there is nothing to share, so the mark stays hidden even for a field that
    // is not localized.
    m_sharedMark->setVisible(place.hasModes && !field.isLocalized);
}

// If "Price" is typed over "Cost", onRename gets "Price" and the field then returns to
// m_field.name. Should the model keep "Cost", the field already shows it; otherwise setField sees
// a changed name and writes the new one.
void FieldRow::commitName()
{
    if (onRename)
        onRename(m_name->text().toStdString());
    // Back to the name the row knows; a new one arrives with the model's change right after.
    m_name->setText(QString::fromStdString(m_field.name));
}

// Keeps one menu open per row. Menus delete themselves on closing, and m_menu is a QPointer that
// turns null then, so the close() above cannot reach a deleted menu. The returned pointer is good
// only while the menu exists.
QMenu* FieldRow::showMenu(QMenu* menu, QWidget* under)
{
    if (m_menu)
        m_menu->close();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // popup() returns at once, so the chosen action runs later, from the event loop.
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
    return menu;
}

QMenu* FieldRow::openTypeMenu()
{
    auto* menu = new QMenu(this);
    const QColor tint = WindowTheme::colors().label;
    for (DataFieldType type : dataFieldTypeMenuOrder) {
        menu->addAction(tintedSymbolIcon(dataFieldTypeSymbol(type), tint), mnemonicSafe(QString::fromStdString(title(type))), this, [this, type] {
            if (onRetype)
                onRetype(type);
        });
    }
    return showMenu(menu, m_typeButton);
}

QMenu* FieldRow::openOptionsMenu()
{
    auto* menu = new QMenu(this);
    const QColor tint = WindowTheme::colors().label;
    QAction* shared = menu->addAction(localizedText("Same in Every Mode"));
    shared->setCheckable(true);
    // Set before toggled is connected, so that showing the current state does not count as a
    // request. The entry is the inverse of isLocalized, hence the negations here and in the
    // handler.
    shared->setChecked(!m_field.isLocalized);
    connect(shared, &QAction::toggled, this, [this](bool on) {
        if (onSetLocalized)
            onSetLocalized(!on);
    });
    menu->addSeparator();
    QAction* up = menu->addAction(tintedSymbolIcon(QStringLiteral("arrow.up"), tint), localizedText("Move Up"), this, [this] {
        // The offset counts places in the list: -1 is one up, 1 is one down.
        if (onMove)
            onMove(-1);
    });
    // m_place is read as the menu opens; a menu that is already open keeps its enabled states if
    // the list changes.
    up->setEnabled(!m_place.isFirst);
    QAction* down = menu->addAction(tintedSymbolIcon(QStringLiteral("arrow.down"), tint), localizedText("Move Down"), this, [this] {
        if (onMove)
            onMove(1);
    });
    down->setEnabled(!m_place.isLast);
    menu->addSeparator();
    QAction* remove = menu->addAction(tintedSymbolIcon(QStringLiteral("trash"), WindowTheme::colors().red), localizedText("Delete Field"), this, [this] {
        if (onDelete)
            onDelete();
    });
    markDestructive(remove);
    remove->setEnabled(m_place.canDelete);
    return showMenu(menu, m_optionsButton);
}

} // namespace tolvo
