#include "inspector/TextFitWarning.h"

#include "model/StringFunctions.h"
#include "model/TextContent.h"
#include "platform/localized/Localized.h"

#include <algorithm>

namespace tolvo {

std::string shortenedCellLabel(std::string_view label)
{
    bool cut = false;
    const std::string start = graphemePrefix(label, shownCellLabelLength, &cut);
    return cut ? trimmingWhitespaceAndNewlines(start) + "…" : start;
}

std::optional<TextFitWarning> textFitWarning(std::int64_t measuredLines, double measuredHeight, const TextContent& content,
    const std::vector<std::string>& overflowingCells)
{
    const std::int64_t lines = std::max<std::int64_t>(measuredLines, 1);
    const bool tooTall = measuredHeight > double(content.height) + 1;
    const std::optional<std::int64_t> limit = content.maxLines
        ? std::optional<std::int64_t>(std::max<std::int64_t>(*content.maxLines, 1))
        : std::nullopt;
    const bool overLimit = limit && *limit < lines;
    if (!tooTall && !overLimit && overflowingCells.empty())
        return std::nullopt;

    TextFitWarning warning;
    if (overLimit)
        warning.headline = localized("The text needs %lld lines but is limited to %lld, so it’s cut off.", ShownCount(lines), ShownCount(*limit));
    else if (tooTall)
        warning.headline = localized("The text doesn’t fit its box and is cut off.");
    else
        warning.headline = localized("Some linked rows don’t fit this box.");
    if (!overflowingCells.empty()) {
        std::vector<std::string> labels;
        for (const std::string& label : overflowingCells)
            labels.push_back(shortenedCellLabel(label));
        warning.tooLong = localized("Too long: %@", localizedList(labels));
    }
    warning.hint = content.maxLines
        ? localized("Shorten the text, make it smaller, or raise the line limit in Paragraph.")
        : localized("Make the box bigger in Frame, or the text smaller.");
    return warning;
}

std::optional<TextFitWarning> textFitWarning(const TextContent& content, const std::vector<std::string>& overflowingCells)
{
    const TextMeasurement measured = content.measure();
    return textFitWarning(measured.lineCount, measured.textHeight, content, overflowingCells);
}

} // namespace tolvo
