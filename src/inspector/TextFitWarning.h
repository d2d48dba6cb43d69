#pragma once

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolvo {

struct TextContent;

// How many characters of a cell's label ("Row 1 · German") the warning shows: a long mode name,
// said once for each row, would take the warning over many lines.
inline constexpr std::size_t shownCellLabelLength = 40;
// The label cut to `shownCellLabelLength` characters and "…", no space left before it.
std::string shortenedCellLabel(std::string_view label);

// What the text input section warns about when a text does not fit its box: the headline, the
// labels of linked cells that are too long ("Too long: …", empty when none) and the hint that
// points to the section that can help.
struct TextFitWarning {
    std::string headline;
    std::string tooLong;
    std::string hint;

    friend bool operator==(const TextFitWarning&, const TextFitWarning&) = default;
};

// The warning for a text measured at its box: `lines` wrapped lines and `measuredHeight` whole
// pixels, against the box height and line limit of `content`, and the linked cells that
// overflow. None when everything fits (one pixel over the box still fits).
std::optional<TextFitWarning> textFitWarning(std::int64_t lines, double measuredHeight, const TextContent& content,
    const std::vector<std::string>& overflowingCells);

// The same for the content's own text, measured anew.
std::optional<TextFitWarning> textFitWarning(const TextContent& content, const std::vector<std::string>& overflowingCells);

} // namespace tolvo
