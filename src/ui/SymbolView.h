#pragma once

#include <QWidget>
#include <functional>

namespace tolvo {

struct ThemeColors;

// A symbol drawn in a role colour of the theme, centred in a box of fixed width.
class SymbolView : public QWidget {
    Q_OBJECT

public:
    using ColorRole = std::function<QColor(const ThemeColors&)>;

    SymbolView(const QString& symbol, int symbolSize, int boxWidth, ColorRole color, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_boxWidth;
    ColorRole m_color;
};

} // namespace tolvo
