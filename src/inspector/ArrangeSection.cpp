/*
 * Builds the row of align and distribute buttons and keeps it in step with the document. Three
 * sequences meet by position: buttonSpecs gives title and symbol, m_buttons holds the widgets, and
 * allLayerAlignments followed by allLayerDistributions gives the actions, so reordering one means
 * reordering the others. A click goes straight to the document, while refresh derives the caption
 * and the enabled buttons from the number of arrange targets.
 */
#include "inspector/ArrangeSection.h"

#include "model/MockupDocument.h"
#include "ui/ModelBinding.h"
#include "ui/PanelIconButton.h"
#include "ui/PanelText.h"
#include "ui/TextStyle.h"
#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

namespace tolvo {

namespace {

// A hairline 16 high with 3 px on either side, between the button groups.
class ArrangeSeparator : public QWidget {
public:
    ArrangeSeparator() { setFixedSize(7, 16); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(3, 0, 1, 16), WindowTheme::colors().separator);
    }
};

struct ArrangeButtonSpec {
    const char* title;
    const char* symbol;
};

constexpr ArrangeButtonSpec buttonSpecs[] = {
    { "Align Left", "align.horizontal.left" },
    { "Align Horizontal Centers", "align.horizontal.center" },
    { "Align Right", "align.horizontal.right" },
    { "Align Top", "align.vertical.top" },
    { "Align Vertical Centers", "align.vertical.center" },
    { "Align Bottom", "align.vertical.bottom" },
    { "Distribute Horizontally", "distribute.horizontal.center" },
    { "Distribute Vertically", "distribute.vertical.center" },
};

} // namespace

ArrangeAvailability arrangeAvailability(std::size_t targetCount)
{
    // A single target can still align, to the scene. Distributing needs three, because with two
    // there is no layer between the outer ones to space out. So 0 targets disable all buttons, 1
    // or 2 enable aligning, and 3 or more enable everything.
    return { targetCount < 2 ? "Aligns to the scene" : "Aligns to the selection", targetCount >= 1, targetCount >= 3 };
}

ArrangeSection::ArrangeSection(std::shared_ptr<MockupDocument> document, QWidget* parent)
    : PanelSection("Align", "align.horizontal.left", parent)
    , m_document(std::move(document))
    , m_caption(new QLabel)
{
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(6);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        std::function<void()> action;
        // Indices past the alignments count into the distributions: with six alignments, button 6
        // takes distribution 6 - 6 = 0.
        if (i < allLayerAlignments.size())
            action = [this, alignment = allLayerAlignments[i]] { m_document->alignLayers(alignment); };
        else
            action = [this, distribution = allLayerDistributions[i - allLayerAlignments.size()]] { m_document->distributeLayers(distribution); };
        auto* button = new PanelIconButton(buttonSpecs[i].title, buttonSpecs[i].symbol, std::move(action));
        button->setFixedSize(24, 24);
        // Splits the row into three horizontal alignments, three vertical ones and the two
        // distributions.
        if (i == 3 || i == 6)
            rowLayout->addWidget(new ArrangeSeparator);
        rowLayout->addWidget(button);
        m_buttons[i] = button;
    }
    // Takes up the spare width, so the buttons stay packed at the leading edge.
    rowLayout->addStretch(1);
    columnLayout->addWidget(row);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setFont(textStyleFont(TextStyle::caption));
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    columnLayout->addWidget(m_caption);
    addRow(column);
    // Bound last, because refresh dereferences every entry of m_buttons, and these are null until
    // the loop has filled them.
    ModelBinding::bind(this, [this] { refresh(); });
}

void ArrangeSection::refresh()
{
    const ArrangeAvailability availability = arrangeAvailability(m_document->arrangeTargets().size());
    m_caption->setText(localizedText(availability.captionKey));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(i < allLayerAlignments.size() ? availability.canAlign : availability.canDistribute);
}

} // namespace tolvo
