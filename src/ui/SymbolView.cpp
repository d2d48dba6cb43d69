#include "ui/SymbolView.h"

#include "ui/SymbolIcon.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

SymbolView::SymbolView(const QString& symbol, int symbolSize, int boxWidth, ColorRole color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_boxWidth(boxWidth)
    , m_color(std::move(color))
{
    setFixedWidth(boxWidth);
    setMinimumHeight(symbolSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

QSize SymbolView::sizeHint() const
{
    return { m_boxWidth, m_symbolSize };
}

void SymbolView::paintEvent(QPaintEvent*)
{
    if (m_symbol.isEmpty())
        return;
    QPainter painter(this);
    QColor color = m_color(WindowTheme::colors());
    if (!isEnabled())
        color = withOpacity(color, 0.5);
    paintSymbol(painter, rect(), m_symbol, color, m_symbolSize);
}

} // namespace tolvo
