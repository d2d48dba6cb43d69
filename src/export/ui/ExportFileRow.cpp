/*
 * Turns a file's phase and the export's outcome into a symbol, a label and a painted row. The
 * symbol and label are derived afresh on each call, so changing the fields is enough to change the
 * look. statusSymbol() also decides the animation: its empty result means a spinner here and makes
 * isWorking() true for the list.
 */
#include "export/ui/ExportFileRow.h"

#include "platform/localized/Localized.h"
#include "ui/PanelPainting.h"
#include "ui/SymbolIcon.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"

#include <QFontMetricsF>
#include <QPainter>


namespace tolvo {

using Phase = SceneExporter::Phase;

QString ExportFileRow::statusSymbol() const
{
    // A missing phase means that work on the file has not begun. The outcome then tells a skipped
    // file from one that is still waiting.
    if (!item.phase)
        return outcome ? "minus.circle" : "circle.dotted";
    if (*item.phase == Phase::done)
        return "checkmark.circle.fill";
    return {};
}

std::string ExportFileRow::phaseLabel() const
{
    if (!item.phase)
        return outcome ? localized("Skipped") : localized("Waiting");
    switch (*item.phase) {
    case Phase::preparingMode:
        return localized("Switching mode");
    case Phase::rendering:
        return localized("Rendering");
    case Phase::encoding:
        return localized("Encoding");
    case Phase::writing:
        return localized("Writing");
    case Phase::done:
        return item.path;
    }
    return {};
}

void ExportFileRow::paint(QPainter& painter, const QRectF& rect, const ThemeColors& colors, double spinnerTurn, double doneScale) const
{
    if (isCurrent)
        painter.fillRect(rect, withOpacity(colors.accent, 0.10));
    const QRectF content = rect.adjusted(10, 5, -10, -5);
    const QRectF symbolBox(content.left(), content.center().y() - 8, 16, 16);
    const QString symbol = statusSymbol();
    if (symbol.isEmpty()) {
        paintSpinner(painter, symbolBox, colors.secondaryLabel, spinnerTurn);
    } else if (symbol == "checkmark.circle.fill") {
        if (doneScale > 0.001) {
            painter.save();
            painter.setOpacity(std::clamp(doneScale, 0.0, 1.0));
            const QPointF centre = symbolBox.center();
            // Moving the origin to the symbol's middle makes the mark grow from there and not from
            // the painter's corner.
            painter.translate(centre);
            painter.scale(doneScale, doneScale);
            painter.translate(-centre);
            paintSymbol(painter, symbolBox, symbol, colors.green, 16);
            painter.restore();
        }
    } else {
        paintSymbol(painter, symbolBox, symbol, colors.tertiaryLabel, 16);
    }

    const QFont captionFont = textStyleFont(TextStyle::caption);
    const QString label = QString::fromStdString(phaseLabel());
    const QFontMetricsF captionMetrics(captionFont);
    const double nameLeft = symbolBox.right() + 8;
    const QFont bodyFont = textStyleFont(TextStyle::body);
    const QString name = QString::fromStdString(item.sceneName);
    const double available = content.right() - nameLeft;
    // The name's full width is measured first. With 300 px available and a 100 px name, the label
    // may take 192. With a 250 px name it may take max(42, 135) = 135, which leaves 157 for the
    // name after the 8 px gap.
    const double nameWidth = QFontMetricsF(bodyFont).horizontalAdvance(name);
    // The name keeps its width where it can; the label yields first, down to under half the row.
    const double labelWidth = std::min(captionMetrics.horizontalAdvance(label), std::max(available - nameWidth - 8, available * 0.45));
    const QRectF labelRect(content.right() - labelWidth, content.top(), labelWidth, content.height());
    painter.setFont(captionFont);
    painter.setPen(isCurrent ? colors.accent : colors.tertiaryLabel);
    // The extra half pixel keeps rounding from shortening a label that just fits.
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignRight, captionMetrics.elidedText(label, Qt::ElideMiddle, labelWidth + 0.5));

    // A very narrow row would give a negative width, so it is held at 0.
    const QRectF nameRect(nameLeft, content.top(), std::max(0.0, labelRect.left() - 8 - nameLeft), content.height());
    painter.setFont(bodyFont);
    painter.setPen(item.phase ? colors.label : colors.secondaryLabel);
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(bodyFont).elidedText(name, Qt::ElideMiddle, nameRect.width()));
}

} // namespace tolvo
