#pragma once

#include <QWidget>

class QScrollBar;

namespace tolvo {

// The export sheets' list box: the window background in a rounded rectangle outlined by a
// separator line, holding one scrolling list inset by the outline.
class ExportListBox : public QWidget {
    Q_OBJECT

public:
    ExportListBox(QWidget* content, int height, QWidget* parent = nullptr);

    static constexpr qreal cornerRadius = 8;

    // A slim scroll bar without arrows, in the theme's fill colours.
    static void styleScrollBar(QScrollBar* bar);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tolvo
