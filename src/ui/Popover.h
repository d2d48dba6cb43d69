#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace tolvo {

// A popover: a popup bubble beside the control that opens it (on its leading side, or below it
// for toolbar buttons) with an arrow pointing at the control, kept on the screen. Escape or a
// click outside closes it, and keyboard focus goes back where it was.
class Popover : public QWidget {
    Q_OBJECT

public:
    enum class Placement { leading, below };

    explicit Popover(QWidget* parent = nullptr);

    // The popover's content goes here.
    QVBoxLayout* contentLayout() const { return m_layout; }
    void setContent(QWidget* content);

    void showFor(QWidget* anchor, Placement placement = Placement::leading);
    Placement placement() const { return m_placement; }
    // Where the arrow's tip points, in global coordinates.
    QPoint arrowTip() const { return mapToGlobal(m_arrowTip.toPoint()); }

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void place(QWidget* anchor, Placement placement);

    QVBoxLayout* m_layout;
    Placement m_placement = Placement::leading;
    QPointF m_arrowTip;
    QPointer<QWidget> m_returnFocus;
};

} // namespace tolvo
