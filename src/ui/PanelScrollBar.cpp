/*
 * Builds a style sheet from the theme's current colours and puts it on scroll bars. Styling a bar
 * applies the sheet at once and, on the first call for that bar, attaches an event filter that
 * builds the sheet anew on palette changes. A dynamic property on the bar records that the filter
 * is there, so styling the same bar again adds no second one.
 */
#include "ui/PanelScrollBar.h"

#include "ui/WindowTheme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace tolvo {

namespace {

QString panelScrollBarSheet()
{
    const ThemeColors& colors = WindowTheme::colors();
    // %1 colours the resting knob and %2 the hovered one, in both directions. HexArgb keeps the
    // alpha of the theme colours.
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px 4px 0px; }"
                          "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 24px; }"
                          "QScrollBar::handle:vertical:hover { background: %2; }"
                          "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px 4px 2px 4px; }"
                          "QScrollBar::handle:horizontal { background: %1; border-radius: 4px; min-width: 24px; }"
                          "QScrollBar::handle:horizontal:hover { background: %2; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(colors.tertiaryLabel.name(QColor::HexArgb), colors.secondaryLabel.name(QColor::HexArgb));
}

// The comparison ends a loop: the filter below calls this on a palette change, setting the sheet
// can raise another, and the next pass finds the sheet equal and stops.
void applyPanelScrollBarSheet(QScrollBar& bar)
{
    const QString sheet = panelScrollBarSheet();
    // Setting a style sheet sends palette changes of its own.
    if (bar.styleSheet() != sheet)
        bar.setStyleSheet(sheet);
}

class PanelScrollBarFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because the filter is installed only on a QScrollBar.
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
            applyPanelScrollBarSheet(*static_cast<QScrollBar*>(watched));
        // False lets the bar handle the event as well.
        return false;
    }
};

} // namespace

void stylePanelScrollBar(QScrollBar* bar)
{
    applyPanelScrollBarSheet(*bar);
    if (bar->property("followsPanelLook").toBool())
        return;
    bar->setProperty("followsPanelLook", true);
    // The bar is the filter's parent, so the filter is deleted with it.
    bar->installEventFilter(new PanelScrollBarFollower(bar));
}

void stylePanelScrollBars(QAbstractScrollArea& area)
{
    stylePanelScrollBar(area.verticalScrollBar());
    stylePanelScrollBar(area.horizontalScrollBar());
}

} // namespace tolvo
