#include "ui/PanelText.h"

#include "platform/localized/Localized.h"
#include "ui/WrappedLabel.h"

#include <QToolTip>

namespace tolvo {

QString localizedText(std::string_view key)
{
    return QString::fromStdString(localized(key));
}

QString emphasisRichText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'*') {
            const qsizetype close = text.indexOf(u'*', i + 1);
            // "**" and an unmatched star stay as they are.
            if (close > i + 1) {
                out += QStringLiteral("<i>") + text.mid(i + 1, close - i - 1).toHtmlEscaped() + QStringLiteral("</i>");
                i = close + 1;
                continue;
            }
        }
        const qsizetype next = text.indexOf(u'*', i + 1);
        const qsizetype end = next < 0 ? text.size() : next;
        out += text.mid(i, end - i).toHtmlEscaped();
        i = end;
    }
    return out;
}

QString plainTooltip(const QString& text) { return plainTooltip(text, QToolTip::font()); }

QString plainTooltip(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return {};
    // The lines are broken here, where a word too long for a line can be broken too; the tooltip
    // keeps them as they are. Each line of the text is a paragraph of its own, so each takes the
    // direction of its own script (an Arabic name above an English sentence).
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    const QString style = paragraphs.size() == 1 ? QStringLiteral("white-space:pre") : QStringLiteral("white-space:pre; margin-top:0; margin-bottom:0");
    QString html;
    for (const QString& paragraph : paragraphs) {
        QStringList lines = wrappedLines(font, paragraph, tooltipTextWidth);
        for (QString& line : lines)
            line = line.toHtmlEscaped();
        html += QStringLiteral("<p style='") + style + QStringLiteral("'>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    }
    return html;
}

QString mnemonicSafe(const QString& text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

} // namespace tolvo
