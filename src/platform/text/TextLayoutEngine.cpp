#include "platform/text/TextLayoutEngine.h"

#include "platform/logging/Logging.h"
#include "platform/text/FontData.h"
#include "platform/text/FontManager.h"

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
    switch (text.paragraphStyle().alignment) {
    case TextAlignment::left: m_alignment = Qt::AlignLeft | Qt::AlignAbsolute; break;
    case TextAlignment::center: m_alignment = Qt::AlignHCenter; break;
    case TextAlignment::right: m_alignment = Qt::AlignRight | Qt::AlignAbsolute; break;
    }
    const double multiple = text.paragraphStyle().lineHeightMultiple;
    m_lineHeightMultiple = multiple > 0 && std::isfinite(multiple) ? multiple : 1;

    logCharactersWithoutFont(m_text, m_formats);

    m_layout.setText(m_text);
    m_layout.setFont(m_baseFont);
    m_layout.setTextOption(option(true));
    m_layout.setFormats(m_formats);
    m_layout.setCacheEnabled(true);
}

QTextOption TextLayoutEngine::option(bool wraps) const
{
    QTextOption option(m_alignment);
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    return option;
}

const std::vector<TextLayoutEngine::Line>& TextLayoutEngine::layout(double width)
{
    width = usableWidth(width);
    if (m_width == width)
        return m_lines;
    m_lines.clear();
    m_layout.beginLayout();
    double y = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width * unitsPerPoint);
        const double ascent = line.ascent() / unitsPerPoint;
        const double descent = line.descent() / unitsPerPoint;
        const double leading = line.leading() / unitsPerPoint;
        // Extra height from the multiple goes above the text, as in the platform's typesetter.
        const double height = (ascent + descent + leading) * m_lineHeightMultiple;
        const double baseline = y + height - descent - leading;
        line.setPosition(QPointF(0, (baseline - ascent) * unitsPerPoint));
        m_lines.push_back({ line.textStart(), line.textLength(), y, height, baseline });
        y += height;
    }
    m_layout.endLayout();
    m_width = width;
    return m_lines;
}

const std::vector<int>& TextLayoutEngine::wordBoundaryBreaks()
{
    if (m_wordBoundaryBreaks)
        return *m_wordBoundaryBreaks;
    // At no width at all, breaking only at word boundaries puts every word (every unit the rules
    // keep together) on a line of its own. Only the wrap mode changes, so the shaping is kept.
    const QTextOption wrapping = m_layout.textOption();
    QTextOption atWords = wrapping;
    atWords.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(atWords);
    std::vector<int> starts;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(0);
        starts.push_back(line.textStart());
    }
    m_layout.endLayout();
    m_layout.setTextOption(wrapping);
    m_width.reset();
    m_lines.clear();
    m_wordBoundaryBreaks = std::move(starts);
    return *m_wordBoundaryBreaks;
}

} // namespace tolvo
