#include "platform/text/Graphemes.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace tolvo {

namespace {

std::size_t utf8Bytes(char16_t unit) { return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3; }

} // namespace

GraphemeText splitGraphemes(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    GraphemeText result;
    result.text = text.toStdString();
    result.boundaries.push_back(0);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype previous = 0;
    std::size_t bytes = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype next = finder.position();
        for (qsizetype i = previous; i < next; ++i) {
            const char16_t unit = text.at(i).unicode();
            // A surrogate pair is one code point of four bytes.
            if (QChar::isHighSurrogate(unit) && i + 1 < next && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                bytes += 4;
                ++i;
            } else {
                bytes += utf8Bytes(unit);
            }
        }
        result.boundaries.push_back(bytes);
        previous = next;
    }
    return result;
}

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace tolvo
