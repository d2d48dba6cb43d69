#pragma once

#include "ui/PanelButton.h"

#include <functional>
#include <string_view>

namespace tolvo {

// A labelled on/off switch: the title at the leading edge, the switch at the trailing edge, the
// whole row clickable. Like the other kit buttons it never changes its state itself: a click or
// Space reports the new state through `onToggle` and the row shows what its host passes back.
class PanelToggle : public PanelButton {
    Q_OBJECT

public:
    PanelToggle(std::string_view titleKey, QWidget* parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return isChecked(); }
    // The tooltip, shown as it is.
    void setHelp(const QString& help);
    const QString& title() const { return m_title; }
    // Where the switch is drawn, in widget coordinates.
    QRectF switchRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    std::function<void(bool)> onToggle;

protected:
    QPainterPath shape() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace tolvo
