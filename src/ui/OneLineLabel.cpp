#include "ui/OneLineLabel.h"

#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <QPainter>

namespace tolvo {

QString elidedText(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode, const QString& shortened)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype at = shortened.isEmpty() ? -1 : text.indexOf(shortened);
    if (at >= 0) {
        const QString before = text.left(at);
        const QString after = text.mid(at + shortened.size());
        const int room = width - metrics.horizontalAdvance(before + after);
        const QString part = metrics.elidedText(shortened, Qt::ElideRight, room);
        // A part cut down to the ellipsis alone says nothing: the whole text is cut instead.
        if (part.size() > 1 && metrics.horizontalAdvance(before + part + after) <= width)
            return before + part + after;
    }
    return metrics.elidedText(text, mode, width);
}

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

void OneLineLabel::setShortenedPart(const QString& part)
{
    if (part == m_shortenedPart)
        return;
    m_shortenedPart = part;
    update();
}

QString OneLineLabel::shownText() const { return elidedText(QFontMetrics(font()), m_text, width(), m_elideMode, m_shortenedPart); }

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
    painter.drawText(rect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace tolvo
