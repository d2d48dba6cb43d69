#include "ui/OneLineLabel.h"

#include "platform/localized/Localized.h"
#include "ui/ShapedText.h"
#include "ui/ThemeColors.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace tolvo {

TextWithPart localizedWithPart(std::string_view key, const std::string& part)
{
    // The sentence is made around a character no translation holds, which then gives way to the part.
    const QChar marker(0xFFFC);
    QString text = QString::fromStdString(localized(key, QString(marker).toStdString()));
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return { text, {} };
    const QString name = QString::fromStdString(part);
    text.replace(at, 1, name);
    return { text, { at, name.size() } };
}

QString closedUpEllipsis(const QString& text, QString cut)
{
    // The cut's "…" stands where it first departs from the text.
    qsizetype at = 0;
    while (at < cut.size() && at < text.size() && cut.at(at) == text.at(at))
        ++at;
    if (at >= cut.size() || cut.at(at) != QChar(0x2026))
        return cut;
    qsizetype start = at;
    while (start > 0 && cut.at(start - 1).isSpace())
        --start;
    // An ellipsis with nothing before it keeps its place.
    if (start > 0)
        cut.remove(start, at - start);
    return cut;
}

QString elidedText(const QFontMetrics& metrics, const QString& text, int width, Qt::TextElideMode mode, TextPart part)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (!part.isEmpty() && part.start >= 0 && part.start + part.length <= text.size()) {
        const QString before = text.left(part.start);
        const QString shortened = text.mid(part.start, part.length);
        const QString after = text.mid(part.start + part.length);
        // Each candidate is measured whole, as it is drawn: the part's start up to a character's
        // end, "…", and the rest. The longest that fits is found by halving.
        std::vector<qsizetype> ends;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shortened);
        for (qsizetype end = graphemes.toNextBoundary(); end > 0 && end < shortened.size(); end = graphemes.toNextBoundary())
            ends.push_back(end);
        const auto candidate = [&](qsizetype end) {
            // No space is left hanging before the ellipsis.
            qsizetype kept = end;
            while (kept > 0 && shortened.at(kept - 1).isSpace())
                --kept;
            return kept == 0 ? QString() : before + shortened.left(kept) + QStringLiteral("…") + after;
        };
        const auto fits = [&](qsizetype end) {
            const QString shown = candidate(end);
            return shown.isEmpty() || metrics.horizontalAdvance(shown) <= width;
        };
        const auto first = std::partition_point(ends.begin(), ends.end(), fits);
        // Without room for a character of the part, the part says nothing: the whole text is cut instead.
        if (const QString shown = first == ends.begin() ? QString() : candidate(*std::prev(first)); !shown.isEmpty())
            return shown;
    }
    return closedUpEllipsis(text, metrics.elidedText(text, mode, width));
}

QString elidedText(const QFont& font, const QString& text, int width, Qt::TextElideMode mode, TextPart part)
{
    if (textLineWidth(font, text) <= width)
        return text;
    return elidedText(QFontMetrics(font), text, width, mode, part);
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

void OneLineLabel::setShortenedPart(TextPart part)
{
    if (part == m_shortenedPart)
        return;
    m_shortenedPart = part;
    update();
}

QString OneLineLabel::shownText() const { return elidedText(font(), m_text, width(), m_elideMode, m_shortenedPart); }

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
    drawTextLine(painter, rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace tolvo
