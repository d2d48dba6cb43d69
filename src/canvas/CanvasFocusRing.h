#pragma once

#include <QWidget>

namespace tolvo {

// The ring around the canvas's pane while the pane has the keys and the keyboard brought them
// there (Tab, Shift+Tab), as the kit's controls show theirs: never for keys a click or the program
// gave it. It lies over everything on the pane, lets the pointer through and follows the pane's
// focus and size by itself.
class CanvasFocusRing : public QWidget {
    Q_OBJECT

public:
    explicit CanvasFocusRing(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
};

} // namespace tolvo
