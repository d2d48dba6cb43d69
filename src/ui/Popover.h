#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

class QScreen;
class QVBoxLayout;

namespace tolvo {

// A popover: a popup bubble beside the control that opens it (on its leading side, or below it
// for toolbar buttons) with an arrow pointing at the control, kept on the screen. It opens with
// the keys on its first control; Escape or a click outside closes it, and keyboard focus goes
// back where it was. Where the screen cannot blend see-through windows, the bubble is an opaque
// window cut to its shape.
class Popover : public QWidget {
    Q_OBJECT

public:
    enum class Placement { leading, below };

    explicit Popover(QWidget* parent = nullptr);

    // The popover's content goes here.
    QVBoxLayout* contentLayout() const { return m_layout; }
    void setContent(QWidget* content);

    void showFor(QWidget* anchor, Placement placement = Placement::leading);
    // Points at a rectangle in global coordinates rather than a control, such as a menu's title.
    void showForRect(const QRect& target, QScreen* screen, Placement placement = Placement::below);
    // Space between the bubble's edge and its content; 12 unless the content pads itself.
    void setPadding(int padding) { m_padding = padding; }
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
    void place(const QRect& target, QScreen* screen, bool rightToLeft, Placement placement);
    void present(const QRect& target, QScreen* screen, bool rightToLeft, Placement placement);
    void chooseSurface();
    // The first control of the content in the Tab order that can take the keys, if any.
    QWidget* firstTabStop() const;
    // The bubble with its arrow, in the popover's coordinates.
    QPainterPath shape() const;

    QVBoxLayout* m_layout;
    Placement m_placement = Placement::leading;
    QPointF m_arrowTip;
    int m_padding = 12;
    QPointer<QWidget> m_returnFocus;
};

} // namespace tolvo
