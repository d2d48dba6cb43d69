/*
 * Frames one content widget in a rounded, outlined box of fixed height. The box paints only the
 * background and outline, and a mask recomputed on each resize cuts the content to the inner
 * shape.
 */
#include "export/ui/ExportListBox.h"

#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

namespace tolvo {

ExportListBox::ExportListBox(QWidget* content, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    // The one-pixel margin keeps the content off the outline.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
}

void ExportListBox::styleScrollBar(QScrollBar* bar)
{
    stylePanelScrollBar(bar);
}

void ExportListBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    paintRoundedShape(painter, QRectF(rect()), cornerRadius, colors.windowBackground, colors.separator, 1);
}

void ExportListBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list is clipped to the rounded shape, so a highlighted row never pokes out at a corner.
    if (QWidget* content = layout()->itemAt(0)->widget()) {
        const QRect inner = content->geometry();
        // A mask uses the content's own coordinates, so the shape is moved back by the content's
        // position. The radius shrinks with the one-pixel inset, 8 to 7, to run parallel to the
        // outline.
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius - 1).translated(-inner.topLeft());
        content->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

} // namespace tolvo
