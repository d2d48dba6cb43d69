#pragma once

#include <QWidget>

namespace tolvo::test {

// What lies under an overlay: it counts the presses that reach it.
class PressRecorder : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace tolvo::test
