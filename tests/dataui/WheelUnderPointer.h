#pragma once

#include "support/TestSupport.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QCursor>
#include <QWheelEvent>

#include <vector>

namespace tolvo::test {

// Turns the wheel one notch down over `area` where the pointer rests; the widget of `rows` that
// is under the pointer then (none when the area did not scroll).
template <typename Row>
Row* wheelUnderRestingPointer(QAbstractScrollArea& area, const std::vector<Row*>& rows)
{
    const int before = area.verticalScrollBar()->value();
    const QPoint at = area.viewport()->mapFromGlobal(QCursor::pos());
    QWheelEvent wheel(at, QCursor::pos(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    drainEvents();
    if (area.verticalScrollBar()->value() == before)
        return nullptr;
    for (Row* row : rows) {
        if (row->rect().contains(row->mapFromGlobal(QCursor::pos())))
            return row;
    }
    return nullptr;
}

} // namespace tolvo::test
