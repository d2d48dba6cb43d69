#include "ui/PanelText.h"

#include "platform/localized/Localized.h"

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

QString plainTooltip(const QString& text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QString mnemonicSafe(const QString& text)
{
    QString out = text;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

} // namespace tolvo
