#include "ui/WrappedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tolvo {

namespace {

// The width a wrapped label asks for at most before it wraps, in average characters, as a
// word-wrapped QLabel does.
constexpr int preferredCharacters = 80;
// The least width it asks for, in average characters: enough for a few letters a line.
constexpr int leastCharacters = 4;

// A line width no text reaches: the text is laid out unbroken but at its line breaks.
constexpr int unbrokenWidth = 1 << 22;

struct LaidOutLine {
    QString text;
    qreal width = 0;
};

// Lines at `width`; a non-positive width lays the text out unbroken.
std::vector<LaidOutLine> layOut(const QFont& font, const QString& text, int width)
{
    std::vector<LaidOutLine> lines;
    if (text.isEmpty())
        return lines;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width > 0 ? width : unbrokenWidth);
        QString part = shown.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines.push_back({ part, line.naturalTextWidth() });
    }
    layout.endLayout();
    return lines;
}

int wrappedLineStep(const QFontMetrics& metrics) { return std::max(metrics.lineSpacing(), metrics.height()); }

} // namespace

QStringList wrappedLines(const QFont& font, const QString& text, int width)
{
    QStringList lines;
    for (const LaidOutLine& line : layOut(font, text, std::max(width, 1)))
        lines.push_back(line.text);
    return lines;
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // It wraps, as `wordWrap()` says; its lines and sizes are its own.
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappedLabel::textWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width - margins.left() - margins.right() - 2 * margin());
}

int WrappedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics(font());
    const auto lines = layOut(font(), text(), textWidth(width));
    const int count = std::max<int>(1, int(lines.size()));
    return (count - 1) * wrappedLineStep(metrics) + metrics.height() + margins.top() + margins.bottom() + 2 * margin();
}

int WrappedLabel::preferredWidth() const
{
    const QFontMetrics metrics(font());
    qreal natural = 0;
    for (const LaidOutLine& line : layOut(font(), text(), 0))
        natural = std::max(natural, line.width);
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    return std::min({ int(std::ceil(natural)) + extra, metrics.averageCharWidth() * preferredCharacters + extra, maximumWidth() });
}

// Both hints ask for the height of the lines at the width the label was given (at its preferred
// width before it has one), so a layout that knows nothing of heights for widths gives it every
// line too.
QSize WrappedLabel::sizeHint() const
{
    const int width = preferredWidth();
    return { width, heightForWidth(m_laidOutWidth > 0 ? m_laidOutWidth : width) };
}

QSize WrappedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int least = metrics.averageCharWidth() * leastCharacters + margins.left() + margins.right() + 2 * margin();
    const int oneLine = metrics.height() + margins.top() + margins.bottom() + 2 * margin();
    return { std::min(preferredWidth(), least), m_laidOutWidth > 0 ? heightForWidth(m_laidOutWidth) : oneLine };
}

void WrappedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (width() == m_laidOutWidth)
        return;
    const int before = m_laidOutWidth > 0 ? heightForWidth(m_laidOutWidth) : -1;
    m_laidOutWidth = width();
    // At another width the text may take other lines: the layout hears of the height they need.
    if (heightForWidth(m_laidOutWidth) != before)
        updateGeometry();
}

QStringList WrappedLabel::shownLines() const { return wrappedLines(font(), text(), textWidth(width())); }

void WrappedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics(font());
    const int step = wrappedLineStep(metrics);
    const qreal ascent = QFontMetricsF(font()).ascent();
    QString shown = text();
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask));
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, area.width()));
        // Baselines stand a step apart, where the label's font puts them: a line with letters
        // from a taller fallback face neither sinks nor runs into the next one.
        line.setPosition(QPointF(0, count * step + ascent - line.ascent()));
        ++count;
    }
    layout.endLayout();
    const int total = count == 0 ? 0 : (count - 1) * step + metrics.height();
    int y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += std::max(0, (area.height() - total) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, area.height() - total);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), y));
}

} // namespace tolvo
