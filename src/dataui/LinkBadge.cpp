/*
 * Builds and paints a card that describes a link, with buttons that run the callers' callbacks.
 * The constructor lays out all parts once, and setContent() then fills them and hides the lines
 * that have no text. The severity in m_content drives the symbol and the colours, so it is stored
 * before anything is redrawn.
 */
#include "dataui/LinkBadge.h"

#include "platform/localized/Localized.h"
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
#include <QVBoxLayout>

namespace tolvo {

LinkBadge::LinkBadge(std::function<void()> onChange, std::function<void()> onUnlink, QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    stack->addLayout(row);

    // The colour function reads m_content when it is called, so the symbol follows later severity
    // changes without being given a new function.
    m_symbol = new SymbolView(QStringLiteral("link"), 14, 16, [this](const ThemeColors& c) {
        return m_content.severity == Severity::warning ? c.orange : c.accent;
    });
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    m_title = new OneLineLabel(textStyleFont(TextStyle::callout, QFont::Medium), [](const ThemeColors& c) { return c.label; });
    m_detail = new OneLineLabel(textStyleFont(TextStyle::caption), [](const ThemeColors& c) { return c.secondaryLabel; });
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    row->addLayout(lines, 1);
    row->addSpacing(4);
    // Without a callback no button is made and m_change stays null, so users of changeButton()
    // must allow for that.
    if (onChange) {
        m_change = new PanelSmallButton(localizedText("Change"), std::move(onChange));
        row->addWidget(m_change, 0, Qt::AlignVCenter);
    }
    const QString unlink = localizedText("Unlink");
    m_unlink = PanelSmallButton::withSymbol(QStringLiteral("link.badge.minus"), unlink, std::move(onUnlink));
    m_unlink->setToolTip(plainTooltip(localizedText("Unlink, keeping the current content")));
    row->addWidget(m_unlink, 0, Qt::AlignVCenter);

    m_message = new WrappedLabel;
    // Shows the message literally; a label left to detect the format could take text that looks
    // like markup as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(textStyleFont(TextStyle::caption));
    m_message->hide();
    stack->addWidget(m_message);
    applyColors();
}

void LinkBadge::setContent(const Content& content)
{
    // A new badge already holds default content, so equality alone would skip a first call that
    // passes the same. The empty title lets it through.
    if (content == m_content && !m_title->text().isEmpty())
        return;
    m_content = content;
    // Only a warning looks different; fine and note share the link symbol and the same colours.
    m_symbol->setSymbol(content.severity == Severity::warning ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("link"));
    m_symbol->update();
    m_title->setText(QString::fromStdString(content.title));
    m_title->setShortenedPart(content.titleName);
    m_detail->setText(QString::fromStdString(content.detail));
    m_detail->setShortenedPart(content.detailName);
    m_detail->setVisible(!content.detail.empty());
    m_message->setText(content.message ? QString::fromStdString(*content.message) : QString());
    m_message->setVisible(content.message.has_value());
    applyColors();
}

void LinkBadge::applyColors()
{
    const ThemeColors& c = WindowTheme::colors();
    // The message label is given a fixed colour rather than a colour function, so it has to be set
    // again whenever the severity or the palette changes.
    setForegroundColor(m_message, m_content.severity == Severity::warning ? c.orange : c.secondaryLabel);
}

void LinkBadge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void LinkBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = WindowTheme::colors();
    // The frame and its faint fill use the accent colour at every severity, warnings included.
    paintRoundedShape(painter, QRectF(rect()), 8, withOpacity(c.accent, 0.08), withOpacity(c.accent, 0.25), 1);
}

} // namespace tolvo
