#include "dataui/CollectionColumnHeader.h"

#include "dataui/CollectionTableModel.h"
#include "ui/OneLineLabel.h"

#include <QStyle>
#include <QStyleOptionHeader>

namespace tolvo {

CollectionColumnHeader::CollectionColumnHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // The titles come cut already; the style clips none of them again.
    setTextElideMode(Qt::ElideNone);
}

QString CollectionColumnHeader::shownTitle(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    return option.text;
}

void CollectionColumnHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The room the style gives the title in the section as it is drawn.
    QStyleOptionHeader measured = *option;
    measured.rect = QRect(0, 0, sectionSize(logicalIndex), height());
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &measured, this).width();
    const QPoint part = model() ? model()->headerData(logicalIndex, orientation(), CollectionTableModel::titleNamePartRole).toPoint() : QPoint();
    option->text = elidedText(option->fontMetrics, option->text, room, Qt::ElideRight, TextPart { part.x(), part.y() });
}

} // namespace tolvo
