#include "ui/PresetSwatch.h"

#include "ui/OuterFocusRing.h"
#include "ui/PanelPainting.h"
#include "ui/PanelText.h"
#include "ui/WindowTheme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

namespace tolvo {

PresetSwatch::PresetSwatch(const QString& name, const QBrush& fill, QWidget* parent)
    : PanelButton(parent)
    , m_fill(fill)
{
    setName(name);
    setCheckable(true);
    // At most 30 px high; in a narrower column the face shrinks to the column's width.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The face fills the control and its edge shows the selection: the ring goes outside.
    new OuterFocusRing(this, [this] { return face(); }, 9);
}

void PresetSwatch::setName(const QString& name)
{
    m_name = name;
    setToolTip(plainTooltip(name));
    setAccessibleName(name);
}

void PresetSwatch::setFill(const QBrush& fill)
{
    m_fill = fill;
    update();
}

void PresetSwatch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setChecked(selected);
    update();
}

QRectF PresetSwatch::face() const
{
    // Square, fitted into the space offered and centred in it.
    const qreal side = std::min(width(), height());
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QPainterPath PresetSwatch::shape() const
{
    return continuousRoundedRect(face(), 9);
}

void PresetSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeColors& c = WindowTheme::colors();
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF outer = face();
    const QRectF inner = outer.adjusted(3, 3, -3, -3);
    paintRoundedShape(painter, inner, 7, m_fill, withOpacity(c.label, 0.12 / c.label.alphaF()), 1);
    if (m_selected)
        paintRoundedShape(painter, outer, 9, Qt::NoBrush, c.accent, 2);
    else if (isHovered())
        paintRoundedShape(painter, outer, 9, Qt::NoBrush, c.quaternaryLabel, 2);
}

void PresetSwatch::keyPressEvent(QKeyEvent* event)
{
    // Arrows move focus within the swatch grid.
    auto* grid = parentWidget() ? qobject_cast<QGridLayout*>(parentWidget()->layout()) : nullptr;
    int dr = 0, dc = 0;
    switch (event->key()) {
    case Qt::Key_Left: dc = -1; break;
    case Qt::Key_Right: dc = 1; break;
    case Qt::Key_Up: dr = -1; break;
    case Qt::Key_Down: dr = 1; break;
    default: PanelButton::keyPressEvent(event); return;
    }
    if (grid) {
        const int index = grid->indexOf(this);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        int columns = grid->columnCount();
        // Left and right run on across rows, in reading order.
        int linear = row * columns + column + dc + dr * columns;
        if (QLayoutItem* item = linear >= 0 ? grid->itemAtPosition(linear / columns, linear % columns) : nullptr) {
            if (QWidget* target = item->widget())
                target->setFocus(Qt::TabFocusReason);
        }
    }
    event->accept();
}

} // namespace tolvo
