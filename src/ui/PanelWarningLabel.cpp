/*
 * Shows a list of texts beside a warning symbol, with one label for each text. setLines() stores
 * the list, adds or removes labels until the counts match, then fills in the texts and colours.
 * The colours are applied again on a palette change, from the stored tones.
 */
#include "ui/PanelWarningLabel.h"

#include "ui/ForegroundColor.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace tolvo {

PanelWarningLabel::PanelWarningLabel(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, 14, [](const ThemeColors& c) { return c.orange; }))
    , m_column(new QVBoxLayout)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(2);
    row->addLayout(m_column, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void PanelWarningLabel::setLines(const std::vector<Line>& lines)
{
    // The comparison covers text and tone, so a change of tone alone still goes through.
    if (lines == m_lines)
        return;
    m_lines = lines;
    while (m_labels.size() < lines.size()) {
        auto* label = new WrappedLabel;
        // Characters such as < in a text are shown as they are, not read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setFont(textStyleFont(TextStyle::caption));
        // The width of a text does not widen the panel; the label takes the width it is given.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
        m_column->addWidget(label);
        m_labels.push_back(label);
    }
    while (m_labels.size() > lines.size()) {
        // Deleting a widget also takes it out of its layout.
        delete m_labels.back();
        m_labels.pop_back();
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        m_labels[i]->setText(lines[i].text);
    setAccessibleName(texts().join(QLatin1Char('\n')));
    // Must follow the resizing above, since it indexes the labels by the stored lines.
    applyColors();
}

QStringList PanelWarningLabel::texts() const
{
    QStringList texts;
    for (const Line& line : m_lines)
        texts << line.text;
    return texts;
}

void PanelWarningLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void PanelWarningLabel::applyColors()
{
    const ThemeColors& c = WindowTheme::colors();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        switch (m_lines[i].tone) {
        case Tone::primary: setForegroundColor(m_labels[i], c.label); break;
        case Tone::secondary: setForegroundColor(m_labels[i], c.secondaryLabel); break;
        case Tone::orange: setForegroundColor(m_labels[i], c.orange); break;
        }
    }
}

} // namespace tolvo
