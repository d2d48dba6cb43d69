#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <vector>

class QWidget;

namespace tolvo {

// A part of a widget as it is drawn: a row of a list or a table.
struct DraggedArea {
    QWidget* widget = nullptr;
    QRect rect;
};

// The picture a drag of rows carries, so the user sees what moves: the areas as drawn, stacked top
// to bottom, `spacing` apart, on a rounded card of the window's colour.
QPixmap dragPicture(const std::vector<DraggedArea>& areas, int spacing = 0);

} // namespace tolvo
