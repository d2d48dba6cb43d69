#include "platform/text/AttributedString.h"

#include "platform/text/Graphemes.h"
#include "platform/text/TextLayoutEngine.h"

#include <algorithm>

namespace tolvo {

AttributedString::AttributedString(std::string text, const Font& font, glm::vec3 color, ParagraphStyle paragraph, double kern)
    : m_text(std::move(text))
    , m_length(utf16Length(m_text))
    , m_paragraph(paragraph)
    , m_kern(kern)
{
    m_runs.push_back({ { 0, m_length }, font, color });
}

template <class Apply>
void AttributedString::applyToRange(TextRange range, Apply apply)
{
    const std::size_t start = std::min(range.location, m_length);
    const std::size_t end = std::min(range.end(), m_length);
    if (start >= end)
        return;
    m_engine.reset();
    std::vector<StyledRun> runs;
    for (const auto& run : m_runs) {
        const std::size_t runEnd = run.range.end();
        if (runEnd <= start || run.range.location >= end) {
            runs.push_back(run);
            continue;
        }
        if (run.range.location < start)
            runs.push_back({ { run.range.location, start - run.range.location }, run.font, run.color });
        StyledRun inside = run;
        inside.range.location = std::max(run.range.location, start);
        inside.range.length = std::min(runEnd, end) - inside.range.location;
        apply(inside);
        runs.push_back(std::move(inside));
        if (runEnd > end)
            runs.push_back({ { end, runEnd - end }, run.font, run.color });
    }
    m_runs = std::move(runs);
}

void AttributedString::setColor(TextRange range, glm::vec3 color)
{
    applyToRange(range, [&](StyledRun& run) { run.color = color; });
}

void AttributedString::setFont(TextRange range, const Font& font)
{
    applyToRange(range, [&](StyledRun& run) { run.font = font; });
}

TextLayoutEngine& AttributedString::engine() const
{
    if (!m_engine)
        m_engine = std::make_shared<TextLayoutEngine>(*this);
    return *m_engine;
}

std::vector<Rect> AttributedString::lineFragments(double width) const
{
    const double lineWidth = TextLayoutEngine::usableWidth(width);
    std::vector<Rect> fragments;
    for (const auto& line : engine().layout(width))
        fragments.emplace_back(0, line.top, lineWidth, line.height);
    return fragments;
}

std::vector<std::size_t> AttributedString::lineStarts(double width) const
{
    std::vector<std::size_t> starts;
    for (const auto& line : engine().layout(width))
        starts.push_back(static_cast<std::size_t>(line.start));
    return starts;
}

std::vector<std::size_t> AttributedString::breaksInsideWords(double width) const
{
    // The word boundaries first: finding them lays the text out anew.
    const std::vector<int>& boundaries = engine().wordBoundaryBreaks();
    std::vector<std::size_t> inside;
    for (const auto& line : engine().layout(width)) {
        if (!std::binary_search(boundaries.begin(), boundaries.end(), line.start))
            inside.push_back(static_cast<std::size_t>(line.start));
    }
    return inside;
}

double AttributedString::boundingHeight(double width) const
{
    const auto& lines = engine().layout(width);
    return lines.empty() ? 0 : lines.back().bottom();
}

} // namespace tolvo
