#pragma once

#include <QAbstractButton>
#include <QPainterPath>

namespace tolvo {

// Base of the kit's bezel-less buttons: they draw their whole look, take focus by Tab only (so a
// click in a panel leaves the keyboard with the canvas) and ring it only then, press with Space,
// Return and Enter, and count a click only inside their rounded shape.
class PanelButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PanelButton(QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }

protected:
    // The clickable and drawn shape, in widget coordinates.
    virtual QPainterPath shape() const;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool showsFocusRing() const;
    // A click never toggles a checkable kit button: its checked state is the host's selection.
    void nextCheckState() override {}

private:
    bool m_hovered = false;
};

} // namespace tolvo
