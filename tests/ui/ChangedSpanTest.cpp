#include "ui/ChangedSpan.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tolvo;

TEST(ChangedSpan, FindsWhatChangedBetweenTheCommonStartAndEnd)
{
    struct Case {
        const char* name;
        QString before;
        QString after;
        ChangedSpan span;
    } cases[] = {
        { "typing at the end", "Hero", "HeroAB", { 4, 6 } },
        { "typing at the end undone", "HeroAB", "Hero", { 4, 4 } },
        { "typing inside", "Hero", "HeXYro", { 2, 4 } },
        { "typing inside undone", "HeXYro", "Hero", { 2, 2 } },
        { "typing at the start undone", "XYHero", "Hero", { 0, 0 } },
        { "a word replaced", "a cat sat", "a dog sat", { 2, 5 } },
        { "the whole text replaced", "Hero", "NEW", { 0, 3 } },
        { "the whole text replaced undone", "NEW", "Hero", { 0, 4 } },
        { "a line added", "one\ntwo", "one\nsix\ntwo", { 4, 8 } },
        // Where the change could sit in several places, it sits in the last.
        { "a letter repeated", "aa", "aaa", { 2, 3 } },
        { "a repeated letter taken away", "aaa", "aa", { 2, 2 } },
        { "a pair repeated", "abab", "ababab", { 4, 6 } },
        { "a line added before one alike", "one\ntwo", "one\nten\ntwo", { 5, 9 } },
        { "both empty", "", "", { 0, 0 } },
        { "typed into an empty text", "", "abc", { 0, 3 } },
        { "everything deleted", "abc", "", { 0, 0 } },
        { "nothing changed", "same", "same", { 4, 4 } },
        // A pair sharing its first half with another, or its second, is taken whole.
        { "a character sharing its high surrogate", QStringLiteral("a😀"), QStringLiteral("a😁"), { 1, 3 } },
        { "a character sharing its low surrogate", QStringLiteral("😀x"), QStringLiteral("𐘀x"), { 0, 2 } },
        { "a character sharing both with neighbours", QStringLiteral("😀😀"), QStringLiteral("😀😁😀"), { 2, 4 } },
        { "an emoji repeated", QStringLiteral("👍"), QStringLiteral("👍👍"), { 2, 4 } },
        { "an emoji taken out", QStringLiteral("x😀y"), QStringLiteral("xy"), { 1, 1 } },
    };
    for (const Case& c : cases) {
        const ChangedSpan span = changedSpan(c.before, c.after);
        EXPECT_EQ(span.start, c.span.start) << c.name;
        EXPECT_EQ(span.end, c.span.end) << c.name;
    }
}
