/*
 * Lays out a symbol, a wrapped text and a button in a row and paints the rounded card behind them.
 * A derived note feeds it through the setters. The symbol, fill and border colours are kept as
 * functions of the theme, not as fixed colours. The button's whole title and help are stored apart
 * from what it shows, because fitButton() cuts the title anew after each resize.
 */
#include "dataui/ModeNoteRow.h"

#include "ui/ForegroundColor.h"
#include "ui/OneLineLabel.h"
#include "ui/PanelPainting.h"
#include "ui/PanelSmallButton.h"
#include "ui/PanelText.h"
#include "ui/SymbolView.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"
#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace tolvo {

namespace {

// The least width the card's button keeps however narrow the card, and the most it takes before
// the card has its width.
constexpr int noteButtonLeastWidth = 48;
constexpr int noteButtonFirstWidth = 120;

} // namespace

ModeNoteRow::ModeNoteRow(std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , m_symbolColor([](const ThemeColors& c) { return c.secondaryLabel; })
    , m_fill([](const ThemeColors& c) { return c.quaternaryFill; })
    , m_border([](const ThemeColors&) { return QColor(Qt::transparent); })
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    // The lambda reads m_symbolColor at each call, so setSymbol() can swap the colour without
    // making a new SymbolView.
    m_symbol = new SymbolView(QString(), 13, 16, [this](const ThemeColors& c) { return m_symbolColor(c); });
    // As tall as one caption line, so the symbol sits level with the first line of a text that
    // wraps.
    m_symbol->setFixedHeight(QFontMetrics(textStyleFont(TextStyle::caption)).height());
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    m_text = new WrappedLabel;
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(textStyleFont(TextStyle::caption));
    m_text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    m_button = new PanelSmallButton(QString(), std::move(action));
    layout->addWidget(m_button, 0, Qt::AlignTop);
    applyColors();
}

void ModeNoteRow::setSymbol(const QString& symbol, ColorRole color)
{
    m_symbolColor = std::move(color);
    m_symbol->setSymbol(symbol);
    // The view reaches the colour only through the lambda, so a new colour needs a repaint of its
    // own.
    m_symbol->update();
}

void ModeNoteRow::setText(const QString& text)
{
    if (m_text->text() != text)
        m_text->setText(text);
}

void ModeNoteRow::setButton(const QString& title, const QString& help)
{
    // An empty title does not return early: both stored texts start out empty, so a first call
    // with empty texts would otherwise match them and skip the setup.
    if (title == m_buttonTitle && help == m_buttonHelp && !title.isEmpty())
        return;
    m_buttonTitle = title;
    m_buttonHelp = help;
    m_button->setAccessibleDescription(help);
    fitButton();
}

void ModeNoteRow::fitButton()
{
    // Before the card has its width the button keeps to a width that fits any panel.
    const QMargins margins = layout()->contentsMargins();
    // Two spacings, as the row has three parts. With a symbol 16 wide, a card of 300 leaves 300 -
    // 20 - 16 - 16 = 248, so the button may take 124; a card of 100 leaves 48, and its half, 24,
    // is raised to 48.
    const int beside = width() - margins.left() - margins.right() - m_symbol->sizeHint().width() - 2 * layout()->spacing();
    const int most = std::max(noteButtonLeastWidth, testAttribute(Qt::WA_Resized) ? beside / 2 : noteButtonFirstWidth);
    m_button->setMaximumWidth(most);
    // The button's font, and its padding: what it takes beyond its title.
    const QFontMetrics metrics(textStyleFont(TextStyle::caption, QFont::Medium));
    const int padding = m_button->sizeHint().width() - metrics.horizontalAdvance(m_button->title());
    const QString shown = elidedText(metrics, m_buttonTitle, most - padding, Qt::ElideRight);
    m_button->setTitle(shown);
    m_button->setAccessibleName(m_buttonTitle);
    m_button->setToolTip(plainTooltip(shown == m_buttonTitle ? m_buttonHelp : m_buttonTitle + QLatin1Char('\n') + m_buttonHelp));
}

void ModeNoteRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitButton();
}

void ModeNoteRow::setLook(ColorRole fill, ColorRole border)
{
    m_fill = std::move(fill);
    m_border = std::move(border);
    update();
}

// The label is given a fixed colour rather than a function of the theme, so changeEvent() calls
// this again when the palette changes.
void ModeNoteRow::applyColors()
{
    setForegroundColor(m_text, WindowTheme::colors().secondaryLabel);
}

void ModeNoteRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void ModeNoteRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    paintRoundedShape(painter, QRectF(rect()), 8, m_fill(c), m_border(c), 1);
}

} // namespace tolvo
