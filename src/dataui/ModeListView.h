#pragma once

#include "dataui/ModeSummaries.h"
#include "sidebar/TreeRow.h"

#include <QScrollArea>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tolvo {

class AddModeAlert;
class DefaultModeTag;
class MockupDocument;
class ModeIcon;
class ModeRemoval;
class OneLineLabel;
class SidebarEmptyCard;

// One mode of the sidebar's list: its name (renamed in place), the health line, the branch
// symbol and the "Default" tag, 28 points high; a click shows the mode, a double click or
// "Rename" renames it, and the menu makes it the default or deletes it. The name is accent
// coloured while the mode shows and is not the default one.
class ModeSidebarRow : public TreeRow {
    Q_OBJECT

public:
    explicit ModeSidebarRow(QWidget* parent = nullptr);

    void setState(const ModeRowState& state, bool canRemove);
    const ModeRowState& state() const { return m_state; }
    bool canRemove() const { return m_canRemove; }
    OneLineLabel* healthLabel() const { return m_health; }
    ModeIcon* icon() const { return m_icon; }
    DefaultModeTag* defaultTag() const { return m_tag; }

    // One element read as the name, the health line and "Default".
    QString accessibleSummary() const override;
    bool combinesAccessibleChildren() const override { return true; }

    // `onSelect` and `onRename` are the row's own.
    std::function<void()> onMakeDefault;
    std::function<void()> onRemove;

private:
    ModeRowState m_state;
    bool m_canRemove = false;
    bool m_hasState = false;
    OneLineLabel* m_health;
    ModeIcon* m_icon;
    DefaultModeTag* m_tag;
};

// The sidebar's list of modes: a row per mode in order and, while the project has a single mode,
// the card that explains modes and offers to add one. Deleting a mode with values or customized
// layers asks first. F2 renames the active mode's row while the list has the keyboard.
class ModeListView : public QScrollArea {
    Q_OBJECT

public:
    explicit ModeListView(MockupDocument& document, QWidget* parent = nullptr);
    ~ModeListView() override;

    const std::vector<ModeSidebarRow*>& rows() const { return m_rows; }
    ModeSidebarRow* row(const UUID& modeID) const;
    // The card shown while the project has one mode, else null.
    SidebarEmptyCard* emptyCard() const { return m_card; }
    bool isAdding() const;
    ModeRemoval& removal() const { return *m_removal; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    // Rings the active mode's row, which the keys act on, while the keyboard brought them here.
    void ringKeyboardRow();
    // Shows or takes away the card; answers whether it came or went.
    bool showCard(bool shown, const QString& defaultName);

    MockupDocument& m_document;
    QWidget* m_content;
    QVBoxLayout* m_rowsLayout;
    QVBoxLayout* m_column;
    std::vector<ModeSidebarRow*> m_rows;
    QWidget* m_cardPlace = nullptr;
    SidebarEmptyCard* m_card = nullptr;
    AddModeAlert* m_alert;
    ModeRemoval* m_removal;
};

} // namespace tolvo
