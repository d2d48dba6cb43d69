#include "model/HighlightMarkup.h"

#include "platform/text/Graphemes.h"


namespace tolvo {

HighlightMarkup parseHighlightMarkup(std::string_view text)
{
    const GraphemeText graphemes = splitGraphemes(text);
    HighlightMarkup result;
    std::size_t length = 0; // of the plain text, in UTF-16 code units
    bool open = false;
    std::size_t openLength = 0; // where the open run starts, in UTF-16 code units
    std::size_t openByte = 0;   // and in bytes of the plain text
    for (std::size_t i = 0; i < graphemes.count(); ++i) {
        const std::string_view character = graphemes.at(i);
        if (character == "*") {
            if (!open) {
                openLength = length;
                openByte = result.plainText.size();
            } else if (length > openLength) {
                result.runs.push_back({ openLength, length - openLength });
            }
            open = !open;
            continue;
        }
        result.plainText.append(character);
        length += utf16Length(character);
    }
    if (open)
        result.plainText = result.plainText.substr(0, openByte) + '*' + result.plainText.substr(openByte);
    return result;
}

} // namespace tolvo
