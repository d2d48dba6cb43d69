#include "ui/FileNameText.h"

#include "platform/text/Graphemes.h"

namespace tolvo {

std::string middleCutFileName(std::string_view name, std::size_t maximumLength)
{
    const GraphemeText graphemes = splitGraphemes(name);
    if (graphemes.count() <= maximumLength || maximumLength < 3)
        return graphemes.text;
    const std::size_t kept = maximumLength - 1;
    const std::size_t tail = kept / 2;
    const std::size_t head = kept - tail;
    const std::string_view text(graphemes.text);
    return std::string(text.substr(0, graphemes.boundaries[head])) + "…"
        + std::string(text.substr(graphemes.boundaries[graphemes.count() - tail]));
}

std::string withMiddleCutFileName(std::string_view message, std::string_view name, std::size_t maximumLength)
{
    if (name.empty())
        return std::string(message);
    const std::string cut = middleCutFileName(name, maximumLength);
    std::string result;
    std::size_t from = 0;
    for (std::size_t found = message.find(name); found != std::string_view::npos; found = message.find(name, from)) {
        result.append(message.substr(from, found - from)).append(cut);
        from = found + name.size();
    }
    result.append(message.substr(from));
    return result;
}

} // namespace tolvo
