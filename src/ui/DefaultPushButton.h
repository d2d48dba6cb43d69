#pragma once

#include <QPushButton>

namespace tolvo {

// The button Return presses in a sheet. Fusion outlines a default button as it outlines the one
// with the keys, so when Tab reaches it nothing would change: it draws the panels' focus ring then.
class DefaultPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit DefaultPushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tolvo
