#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvo::test {

// Texts far longer than a headline's box, as a user pasting a paragraph makes them: 300
// characters that wrap ("xx " a hundred times), 10,000 characters of words, and 10,000 characters
// with no place to break.
inline std::vector<std::string> overlongTexts()
{
    std::string wrapping;
    for (int i = 0; i < 100; ++i)
        wrapping += "xx ";
    std::string words;
    while (words.size() < 10000)
        words += "Plan every trip ";
    words.resize(10000);
    return { wrapping, words, std::string(10000, 'W') };
}

// Names of 200 characters without a space, as a paste of a long title makes them, in Latin, CJK
// and Arabic letters (whose letters join).
inline std::vector<std::string> overlongNames()
{
    const auto repeatedTo200 = [](std::string_view word) {
        std::string name;
        int characters = 0;
        while (characters < 200) {
            for (const char byte : word) {
                const bool starts = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
                if (starts && characters == 200)
                    break;
                characters += starts ? 1 : 0;
                name += byte;
            }
        }
        return name;
    };
    return { repeatedTo200("GermanAustriaSpringCampaignFinalVersion"), repeatedTo200("春季活动最终版本商店页面"),
        repeatedTo200("حملةالربيعالنسخةالنهائيةلصفحةالمتجر") };
}

} // namespace tolvo::test
