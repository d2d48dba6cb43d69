#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace tolvo {

// The keyboard's focus ring drawn outside a control, clear of its edge, for a control whose edge
// shows a state of its own (the selection of a swatch or a tile) and that has no room around its
// face. The ring lies in the nearest ancestor with room for it (the scrolled content of a scroll
// area, else the window), above the control, and follows it as it moves; it shows while the
// control `showsKeyboardFocus`. It lets the pointer through and goes with the control.
class OuterFocusRing : public QWidget {
    Q_OBJECT

public:
    // `face` gives the control's face in its own coordinates; `radius` is the face's corner radius.
    OuterFocusRing(QWidget* control, std::function<QRectF()> face, qreal radius);
    ~OuterFocusRing() override;

    // The ring of `control`, if it has one.
    static OuterFocusRing* of(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    // Lies in `holder` from now on, following the moves of the control's ancestors below it.
    void moveTo(QWidget* holder);

    QPointer<QWidget> m_control;
    std::function<QRectF()> m_face;
    qreal m_radius;
    std::vector<QPointer<QWidget>> m_watched;
};

} // namespace tolvo
