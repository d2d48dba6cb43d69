#pragma once

#include "data/DataField.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;

namespace tolvo {

class PanelIconButton;
class PanelTextField;
class SymbolView;

// What a field row shows besides the field itself.
struct FieldRowPlace {
    bool isFirst = false;
    bool isLast = false;
    bool canDelete = false;
    bool hasModes = false;
};

// "Text · click to change the type".
std::string fieldTypeMenuTooltip(DataFieldType type);

// One field of the data inspector's field list: the type menu, the name (committed on Return and
// when the field loses the focus), the mark of a value shared by every mode, and the options menu.
// It keeps no model data: its owner sets the field and hears what the user asked for.
class FieldRow : public QWidget {
    Q_OBJECT

public:
    explicit FieldRow(QWidget* parent = nullptr);
    ~FieldRow() override;

    // Shows the field; the name field takes the new name only when the model's name changed.
    void setField(const DataField& field, const FieldRowPlace& place);
    const DataField& field() const { return m_field; }

    PanelIconButton* typeButton() const { return m_typeButton; }
    QLineEdit* nameField() const { return m_name; }
    SymbolView* sharedMark() const { return m_sharedMark; }
    PanelIconButton* optionsButton() const { return m_optionsButton; }
    // The menu open now, if any.
    QMenu* openMenu() const { return m_menu; }
    QMenu* openTypeMenu();
    QMenu* openOptionsMenu();

    std::function<void(bool)> onSetLocalized;
    std::function<void(const std::string&)> onRename;
    std::function<void(DataFieldType)> onRetype;
    std::function<void(std::int64_t)> onMove;
    std::function<void()> onDelete;

private:
    void commitName();
    QMenu* showMenu(QMenu* menu, QWidget* under);

    DataField m_field;
    FieldRowPlace m_place;
    bool m_shown = false;
    PanelIconButton* m_typeButton;
    PanelTextField* m_nameField;
    QLineEdit* m_name;
    SymbolView* m_sharedMark;
    PanelIconButton* m_optionsButton;
    QPointer<QMenu> m_menu;
};

} // namespace tolvo
