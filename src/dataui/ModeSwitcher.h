#pragma once

#include "platform/uuid/UUID.h"
#include "ui/PanelButton.h"
#include "ui/Popover.h"

#include <QPointer>

#include <optional>

class QVariantAnimation;

namespace tolvo {

class AddModeAlert;
class MockupDocument;
class ModeIcon;
class ModeList;
class OneLineLabel;
class Popover;

// The mode control in the centre of the toolbar: the active mode's name (accent while a mode
// other than the default one shows), its branch symbol, an orange dot while any mode has a text
// that does not fit, and a chevron. A click opens the list of modes below it; picking a mode
// shows it and closes the list, and "Add Mode…" closes it and asks for the new mode. With the
// keys, Space, Return and Down open the list, as a combo box opens, and the arrows stay with it.
class ModeSwitcher : public PanelButton {
    Q_OBJECT

public:
    static constexpr int maximumNameWidth = 180;

    explicit ModeSwitcher(MockupDocument& document, QWidget* parent = nullptr);

    bool isOpen() const { return m_popover && m_popover->isVisible(); }
    bool isAdding() const;
    Popover* popover() const { return m_popover; }
    // The list inside the open popover, else null.
    ModeList* list() const;
    OneLineLabel* nameLabel() const { return m_name; }
    ModeIcon* icon() const { return m_icon; }
    // The orange dot (shown while any mode has an overflowing text).
    QWidget* overflowDot() const { return m_dot; }

    // Opens the list, or closes it when open.
    void toggle();

protected:
    void paintEvent(QPaintEvent* event) override;
    QPainterPath shape() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void open();
    void startAdding();
    // The label rises into place when another mode shows.
    void animateLabel();

    MockupDocument& m_document;
    OneLineLabel* m_name;
    ModeIcon* m_icon;
    QWidget* m_dot;
    QWidget* m_chevron;
    QPointer<Popover> m_popover;
    AddModeAlert* m_alert;
    bool m_isBaseModeActive = true;
    std::optional<UUID> m_shownModeID;
    QVariantAnimation* m_labelAnimation = nullptr;
};

} // namespace tolvo
