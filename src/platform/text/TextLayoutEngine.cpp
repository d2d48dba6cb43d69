#include "platform/text/TextLayoutEngine.h"

#include "platform/logging/Logging.h"
#include "platform/text/EmojiSequences.h"
#include "platform/text/FontData.h"
#include "platform/text/FontManager.h"
#include "platform/text/QtFont.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

namespace tolvo {

namespace {

// Qt lays out in 26.6 fixed point; wider lines would overflow it.
constexpr double widestLine = 1e7;

QString layoutText(const std::string& text)
{
    QString result = QString::fromStdString(text);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result.at(i).unicode();
        if (c == u'\r' && i + 1 < result.size() && result.at(i + 1) == u'\n')
            result[i] = QChar(0x200B); // the "\n" that follows ends the line; offsets stay the same
        else if (c == u'\n' || c == u'\r' || c == 0x2029)
            result[i] = QChar::LineSeparator;
    }
    return result;
}

float unitComponent(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

QTextCharFormat charFormat(const StyledRun& run, double kern)
{
    QFont font = layoutQFont(run.font, TextLayoutEngine::unitsPerPoint);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kern * TextLayoutEngine::unitsPerPoint);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(QColor::fromRgbF(unitComponent(run.color.r), unitComponent(run.color.g), unitComponent(run.color.b)));
    return format;
}

// Characters that draw nothing of their own: controls, format characters (joiners, direction
// marks, tags), variation selectors and the line separators the layout puts in.
bool drawsNoGlyph(char32_t c)
{
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The formats with every emoji sequence the colour emoji font draws set in it, at the size,
// spacing and colour of the text around it; the fonts it uses are added to `emojiFonts`.
QList<QTextLayout::FormatRange> withColorEmoji(const QString& text, const QList<QTextLayout::FormatRange>& formats,
                                               std::vector<QFont>& emojiFonts)
{
    const std::vector<CodeUnitRange> runs
        = FontManager::colorEmojiRuns(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
    if (runs.empty())
        return formats;
    QList<QTextLayout::FormatRange> result;
    for (const auto& range : formats) {
        int at = range.start;
        const int end = range.start + range.length;
        std::optional<std::optional<QFont>> emoji;
        for (const CodeUnitRange& run : runs) {
            const int from = std::max(static_cast<int>(run.start), at);
            const int to = std::min(static_cast<int>(run.end()), end);
            if (from >= to)
                continue;
            if (!emoji) {
                emoji = emojiQFont(range.format.font());
                if (*emoji)
                    emojiFonts.push_back(**emoji);
            }
            if (!*emoji)
                break;
            if (from > at)
                result.push_back({ at, from - at, range.format });
            QTextLayout::FormatRange picture { from, to - from, range.format };
            picture.format.setFont(**emoji, QTextCharFormat::FontPropertiesAll);
            result.push_back(picture);
            at = to;
        }
        if (end > at)
            result.push_back({ at, end - at, range.format });
    }
    return result;
}

// A character no installed font has shows as an empty box; each is named once per family, so a
// missing script is easy to find in the log without flooding it on every redraw.
void logCharactersWithoutFont(const QString& text, const QList<QTextLayout::FormatRange>& formats)
{
    static std::mutex mutex;
    static std::set<std::pair<QString, char32_t>> logged;
    for (const auto& range : formats) {
        const qsizetype end = std::min<qsizetype>(text.size(), qsizetype(range.start) + range.length);
        for (qsizetype i = range.start; i < end; ++i) {
            char32_t c = text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < end && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if (drawsNoGlyph(c) || FontManager::installedFontsHave(c))
                continue;
            const QString family = range.format.font().family();
            const std::lock_guard lock(mutex);
            if (logged.emplace(family, c).second)
                qCWarning(tolvoTextLog, "No installed font has the character U+%04X (text set in %s); it shows as an empty box.",
                    unsigned(c), qUtf8Printable(family));
        }
    }
}

} // namespace

double TextLayoutEngine::usableWidth(double width)
{
    if (std::isnan(width))
        return 0;
    return std::clamp(width, 0.0, widestLine / unitsPerPoint);
}

TextLayoutEngine::TextLayoutEngine(const AttributedString& text)
    : m_text(layoutText(text.string()))
{
    const double kern = std::isfinite(text.kern()) ? text.kern() : 0;
    for (const auto& run : text.runs()) {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(run.range.location);
        range.length = static_cast<int>(run.range.length);
        range.format = charFormat(run, kern);
        m_formats.push_back(range);
    }
    m_baseFont = m_formats.isEmpty() ? QFont() : m_formats.front().format.font();
    m_formats = withColorEmoji(m_text, m_formats, m_emojiFonts);
    switch (text.paragraphStyle().alignment) {
    case TextAlignment::left: m_alignment = Qt::AlignLeft | Qt::AlignAbsolute; break;
    case TextAlignment::center: m_alignment = Qt::AlignHCenter; break;
    case TextAlignment::right: m_alignment = Qt::AlignRight | Qt::AlignAbsolute; break;
    }
    const double multiple = text.paragraphStyle().lineHeightMultiple;
    m_lineHeightMultiple = multiple > 0 && std::isfinite(multiple) ? multiple : 1;

    logCharactersWithoutFont(m_text, m_formats);

    // Each paragraph keeps the line end that closes it, which Qt lays out as the end of its line.
    const auto addParagraph = [&](int start, int length) {
        Paragraph paragraph;
        paragraph.start = start;
        paragraph.length = length;
        paragraph.direction = QStringView(m_text).mid(start, length).isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        paragraph.layout = std::make_unique<QTextLayout>(m_text.mid(start, length));
        paragraph.layout->setFont(m_baseFont);
        paragraph.layout->setTextOption(option(true, paragraph.direction));
        QList<QTextLayout::FormatRange> formats;
        for (const auto& range : m_formats) {
            const int from = std::max(range.start, start);
            const int to = std::min(range.start + range.length, start + length);
            if (to > from)
                formats.push_back({ from - start, to - from, range.format });
        }
        paragraph.layout->setFormats(formats);
        paragraph.layout->setCacheEnabled(true);
        m_paragraphs.push_back(std::move(paragraph));
    };
    int start = 0;
    for (int i = 0; i < m_text.size(); ++i) {
        if (m_text.at(i) == QChar::LineSeparator) {
            addParagraph(start, i + 1 - start);
            start = i + 1;
        }
    }
    // After a closing line end the text has one more, empty line, which Qt gives the paragraph before.
    if (start < m_text.size() || m_paragraphs.empty())
        addParagraph(start, static_cast<int>(m_text.size()) - start);
}

QTextOption TextLayoutEngine::option(bool wraps, Qt::LayoutDirection direction) const
{
    QTextOption option(m_alignment);
    option.setTextDirection(direction);
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    return option;
}

Qt::LayoutDirection TextLayoutEngine::direction(int position) const
{
    for (const Paragraph& paragraph : m_paragraphs) {
        if (position < paragraph.start + paragraph.length)
            return paragraph.direction;
    }
    return m_paragraphs.back().direction;
}

const std::vector<TextLayoutEngine::Line>& TextLayoutEngine::layout(double width)
{
    width = usableWidth(width);
    if (m_width == width)
        return m_lines;
    m_lines.clear();
    m_qtLines.clear();
    double y = 0;
    for (std::size_t index = 0; index < m_paragraphs.size(); ++index) {
        const Paragraph& paragraph = m_paragraphs[index];
        const bool last = index + 1 == m_paragraphs.size();
        QTextLayout& qtLayout = *paragraph.layout;
        qtLayout.beginLayout();
        for (QTextLine line = qtLayout.createLine(); line.isValid(); line = qtLayout.createLine()) {
            line.setLineWidth(width * unitsPerPoint);
            const double ascent = line.ascent() / unitsPerPoint;
            const double descent = line.descent() / unitsPerPoint;
            const double leading = line.leading() / unitsPerPoint;
            // Extra height from the multiple goes above the text, as in the platform's typesetter.
            const double height = (ascent + descent + leading) * m_lineHeightMultiple;
            const double baseline = y + height - descent - leading;
            line.setPosition(QPointF(0, (baseline - ascent) * unitsPerPoint));
            m_lines.push_back({ paragraph.start + line.textStart(), line.textLength(), y, height, baseline });
            m_qtLines.emplace_back(index, line.lineNumber());
            y += height;
            // The line that holds the line end closes the paragraph; the empty line after it
            // belongs to the text's last line end only.
            if (!last && line.textStart() + line.textLength() >= paragraph.length)
                break;
        }
        qtLayout.endLayout();
    }
    m_width = width;
    return m_lines;
}

QTextLine TextLayoutEngine::qtLine(std::size_t index) const
{
    const auto& [paragraph, line] = m_qtLines.at(index);
    return m_paragraphs[paragraph].layout->lineAt(line);
}

QList<QGlyphRun> TextLayoutEngine::glyphRuns() const
{
    QList<QGlyphRun> runs;
    for (const Paragraph& paragraph : m_paragraphs)
        runs += paragraph.layout->glyphRuns();
    return runs;
}

const std::vector<int>& TextLayoutEngine::wordBoundaryBreaks()
{
    if (m_wordBoundaryBreaks)
        return *m_wordBoundaryBreaks;
    // At no width at all, breaking only at word boundaries puts every word (every unit the rules
    // keep together) on a line of its own. Only the wrap mode changes, so the shaping is kept.
    std::vector<int> starts;
    for (std::size_t index = 0; index < m_paragraphs.size(); ++index) {
        const Paragraph& paragraph = m_paragraphs[index];
        const bool last = index + 1 == m_paragraphs.size();
        QTextLayout& qtLayout = *paragraph.layout;
        const QTextOption wrapping = qtLayout.textOption();
        QTextOption atWords = wrapping;
        atWords.setWrapMode(QTextOption::WordWrap);
        qtLayout.setTextOption(atWords);
        qtLayout.beginLayout();
        for (QTextLine line = qtLayout.createLine(); line.isValid(); line = qtLayout.createLine()) {
            line.setLineWidth(0);
            starts.push_back(paragraph.start + line.textStart());
            // As in layout(): the empty line after a line end belongs to the text's last one only.
            if (!last && line.textStart() + line.textLength() >= paragraph.length)
                break;
        }
        qtLayout.endLayout();
        qtLayout.setTextOption(wrapping);
    }
    m_width.reset();
    m_lines.clear();
    m_qtLines.clear();
    m_wordBoundaryBreaks = std::move(starts);
    return *m_wordBoundaryBreaks;
}

} // namespace tolvo
