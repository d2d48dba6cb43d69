#pragma once

#include "dataui/ModeSummaries.h"
#include "ui/PanelButton.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tolvo {

class DefaultModeTag;
class MockupDocument;
class ModeIcon;
class OneLineLabel;

// The rounded highlight of a row button under the pointer: the neutral fill at 0.6 while
// pressed, 0.35 while hovered, nothing otherwise.
void paintModeRowHighlight(QPainter& painter, const QRectF& rect, bool pressed, bool hovered);

// A mode of the switcher's list: its name (accent and semibold while active) with the "Default"
// tag, the health line, and the branch symbol; a click runs `action`.
class ModeListRow : public PanelButton {
    Q_OBJECT

public:
    explicit ModeListRow(QWidget* parent = nullptr);

    void setState(const ModeRowState& state);
    const ModeRowState& state() const { return m_state; }
    OneLineLabel* nameLabel() const { return m_name; }
    // The health line; hidden when the mode has nothing to report.
    OneLineLabel* healthLabel() const { return m_health; }
    ModeIcon* icon() const { return m_icon; }
    DefaultModeTag* defaultTag() const { return m_tag; }

    std::function<void()> action;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize minimumSizeHint() const override;

private:
    ModeRowState m_state;
    OneLineLabel* m_name;
    DefaultModeTag* m_tag;
    OneLineLabel* m_health;
    ModeIcon* m_icon;
};

// The popover list of the mode switcher, 280 points wide: a "Modes" header, a row per mode that
// shows it when clicked, and "Add Mode…". The rows follow the model while the list is open.
// Tab, Up and Down go through the modes and then "Add Mode…"; Return, Enter or Space picks.
class ModeList : public QWidget {
    Q_OBJECT

public:
    static constexpr int listWidth = 280;

    explicit ModeList(MockupDocument& document, QWidget* parent = nullptr);

    const std::vector<ModeListRow*>& rows() const { return m_rows; }
    PanelButton* addButton() const { return m_add; }

    // Run after a row was picked, and by "Add Mode…".
    std::function<void()> onPick;
    std::function<void()> onAdd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    MockupDocument& m_document;
    QVBoxLayout* m_rowsLayout;
    std::vector<ModeListRow*> m_rows;
    PanelButton* m_add;
};

} // namespace tolvo
