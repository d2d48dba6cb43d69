#include "ui/OneLineLabel.h"

#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

OneLineLabel::OneLineLabel(const QFont& font, ColorRole color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OneLineLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void OneLineLabel::setColorRole(ColorRole color)
{
    m_color = std::move(color);
    update();
}

void OneLineLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    update();
}

QSize OneLineLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(m_text) + 1, metrics.height() };
}

QSize OneLineLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return { std::min(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("M…"))), metrics.height() };
}

void OneLineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = m_color(WindowTheme::colors());
    if (!isEnabled())
        color = withOpacity(color, 0.5);
    painter.setPen(color);
    const QString shown = QFontMetrics(font()).elidedText(m_text, m_elideMode, width());
    painter.drawText(rect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace tolvo
