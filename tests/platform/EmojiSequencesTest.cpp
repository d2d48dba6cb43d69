#include "platform/text/EmojiSequences.h"
#include "platform/text/FontManager.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvo {
namespace {

std::vector<CodeUnitRange> sequencesOf(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return emojiSequences(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

std::vector<CodeUnitRange> runsOf(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return FontManager::colorEmojiRuns(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

TEST(EmojiSequences, EachSequenceIsOnePictureAndTextStaysText)
{
    struct Case {
        const char* text;
        std::vector<CodeUnitRange> sequences;
    };
    const Case cases[] = {
        { "👍🏽", { { 0, 4 } } }, // a skin tone
        { "☝🏽", { { 0, 3 } } }, // a skin tone on a character that is text by default
        { "🏳️‍🌈", { { 0, 6 } } }, // variation selector 16 and a zero-width joiner
        { "🏳‍🌈", { { 0, 5 } } }, // joined without the selector
        { "🧑🏽‍💻", { { 0, 7 } } },
        { "👨‍👩‍👧‍👦", { { 0, 11 } } },
        { "1️⃣ #⃣", { { 0, 3 }, { 4, 2 } } }, // keycaps, with and without the selector
        { "🇩🇪🇯🇵", { { 0, 4 }, { 4, 4 } } }, // flags: pairs of regional indicators
        { "🏴󠁧󠁢󠁳󠁣󠁴󠁿", { { 0, 14 } } }, // a tag sequence
        { "❤️ ❤", { { 0, 2 } } }, // text by default, a picture with the selector
        { "a😀b", { { 1, 2 } } }, // a picture by default
        { "☺︎ 😀︎", {} }, // variation selector 15 asks for text
        { "© ® ™ ↔ ☺ ✔ 1 # * 0", {} }, // text by default
        { "Plain text, 50% off", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sequencesOf(c.text), c.sequences) << c.text;
}

TEST(EmojiSequences, SequencesSideBySideAreOneRunOfTheColourFont)
{
    if (!FontManager::emojiFamily())
        GTEST_SKIP() << "no colour emoji font installed";
    EXPECT_EQ(runsOf("Go 👍🏽🇩🇪 now 1️⃣"), (std::vector<CodeUnitRange> { { 3, 8 }, { 16, 3 } }));
    EXPECT_TRUE(runsOf("© ↔ 1 #").empty());
    // A character the colour font lacks (an unassigned one after a joiner) leaves its sequence to
    // the text's fonts.
    EXPECT_TRUE(runsOf("👍\u200D\U0001FAFF").empty());
}

} // namespace
} // namespace tolvo
