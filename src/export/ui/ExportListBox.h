#pragma once

#include <QWidget>

namespace tolvo {

// The export sheets' list box: the window background in a rounded rectangle outlined by a
// separator line, holding one scrolling list inset by the outline.
class ExportListBox : public QWidget {
    Q_OBJECT

public:
    ExportListBox(QWidget* content, int height, QWidget* parent = nullptr);

    static constexpr qreal cornerRadius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tolvo
