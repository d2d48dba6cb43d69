/*
 * Draws areas of widgets one below another, left-aligned, on a translucent rounded card. The first
 * pass measures them and the second renders them; both must skip the same areas, or the positions
 * would not match the card's size.
 */
#include "ui/DragPicture.h"

#include "ui/PanelPainting.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tolvo {

QPixmap dragPicture(const std::vector<DraggedArea>& areas, int spacing)
{
    int width = 0;
    int height = 0;
    int count = 0;
    // The sharpest screen among the widgets sets the resolution for the whole picture.
    qreal ratio = 1;
    for (const DraggedArea& area : areas) {
        if (!area.widget || area.rect.isEmpty())
            continue;
        width = std::max(width, area.rect.width());
        height += area.rect.height();
        ++count;
        ratio = std::max(ratio, area.widget->devicePixelRatioF());
    }
    if (width == 0 || height == 0)
        return {};
    // Spacing goes only between areas: three of height 20 with spacing 4 give 60 + 2 * 4 = 68.
    height += (count - 1) * spacing;
    QPixmap picture(QSize(width, height) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width, height);
    const QPainterPath card = continuousRoundedRect(bounds, 6);
    const ThemeColors& c = WindowTheme::colors();
    painter.fillPath(card, withOpacity(c.windowBackground, 0.94));
    painter.save();
    painter.setClipPath(card);
    int y = 0;
    for (const DraggedArea& area : areas) {
        if (!area.widget || area.rect.isEmpty())
            continue;
        // Without `DrawWindowBackground`, the card shows through behind the children.
        area.widget->render(&painter, QPoint(0, y), QRegion(area.rect), QWidget::DrawChildren);
        y += area.rect.height() + spacing;
    }
    // Drops the clip, which would cut the outline at the card's edge.
    painter.restore();
    // Outlined, so the card stands out from the list it is dragged over.
    paintRoundedShape(painter, bounds, 6, Qt::transparent, c.separator, 1);
    return picture;
}

} // namespace tolvo
