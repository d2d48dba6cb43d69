#include "export/ui/ExportListBox.h"

#include "ui/PanelPainting.h"
#include "ui/PanelScrollBar.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QVBoxLayout>

namespace tolvo {

ExportListBox::ExportListBox(QWidget* content, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
}

void ExportListBox::styleScrollBar(QScrollBar* bar)
{
    stylePanelScrollBar(bar);
}

void ExportListBox::styleDefaultButton(QPushButton* button)
{
    const ThemeColors& colors = WindowTheme::colors();
    const QColor accent = colors.accent;
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 3px 12px; min-height: 17px; }"
                                         "QPushButton:pressed { background: %3; }"
                                         "QPushButton:disabled { background: %4; color: %5; border-color: transparent; }")
                              .arg(accent.name(QColor::HexArgb), colors.accentText.name(QColor::HexArgb), accent.darker(115).name(QColor::HexArgb),
                                   colors.tertiaryFill.name(QColor::HexArgb), colors.tertiaryLabel.name(QColor::HexArgb)));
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
        const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius - 1).translated(-inner.topLeft());
        content->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

} // namespace tolvo
