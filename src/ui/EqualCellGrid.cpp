#include "ui/EqualCellGrid.h"

#include <algorithm>

namespace tolvo {

EqualCellGrid::EqualCellGrid(int columns, int spacing, QWidget* parent)
    : QLayout(parent)
    , m_columns(std::max(1, columns))
    , m_spacing(spacing)
{
}

EqualCellGrid::~EqualCellGrid()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void EqualCellGrid::addItem(QLayoutItem* item) { m_items.push_back(item); }

int EqualCellGrid::count() const { return static_cast<int>(m_items.size()); }

QLayoutItem* EqualCellGrid::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* EqualCellGrid::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

QSize EqualCellGrid::cellSize(int width) const
{
    const int cellWidth = std::max(0, (width - m_spacing * (m_columns - 1)) / m_columns);
    int cellHeight = 0;
    for (QLayoutItem* item : m_items)
        cellHeight = std::max(cellHeight, item->hasHeightForWidth() ? item->heightForWidth(cellWidth) : item->sizeHint().height());
    return { cellWidth, cellHeight };
}

int EqualCellGrid::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    if (m_items.empty())
        return margins.top() + margins.bottom();
    const int rows = (count() + m_columns - 1) / m_columns;
    return rows * cellSize(width - margins.left() - margins.right()).height() + (rows - 1) * m_spacing + margins.top() + margins.bottom();
}

QSize EqualCellGrid::sizeHint() const
{
    int widest = 0;
    for (QLayoutItem* item : m_items)
        widest = std::max(widest, item->sizeHint().width());
    const QMargins margins = contentsMargins();
    const int width = widest * m_columns + m_spacing * (m_columns - 1) + margins.left() + margins.right();
    return { width, heightForWidth(width) };
}

QSize EqualCellGrid::minimumSize() const
{
    int widest = 0;
    for (QLayoutItem* item : m_items)
        widest = std::max(widest, item->minimumSize().width());
    const QMargins margins = contentsMargins();
    return { widest * m_columns + m_spacing * (m_columns - 1) + margins.left() + margins.right(), 0 };
}

void EqualCellGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect bounds = rect.marginsRemoved(contentsMargins());
    const QSize cell = cellSize(bounds.width());
    for (int index = 0; index < count(); ++index) {
        const int column = index % m_columns;
        const int row = index / m_columns;
        m_items[static_cast<std::size_t>(index)]->setGeometry(
            QRect(QPoint(bounds.left() + column * (cell.width() + m_spacing), bounds.top() + row * (cell.height() + m_spacing)), cell));
    }
}

} // namespace tolvo
