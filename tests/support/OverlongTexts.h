#pragma once

#include <string>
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

} // namespace tolvo::test
