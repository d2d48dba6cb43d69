#include "ui/ChangedSpan.h"

#include <QString>
#include <gtest/gtest.h>

using namespace tolvo;

// Where the caret goes after an undo or redo: the end of what changed. A change that could sit in
// several places sits where the undone typing ended or the redone typing begins, at the caret the
// field had, and never ends inside a grapheme. ("undone" and "redone" name the step the field
// shows; the caret is where that step found it.)
TEST(ChangedSpan, FindsTheChangeWhereItMeetsTheCaret)
{
    struct Case {
        const char* name;
        QString before;
        QString after;
        qsizetype caret; // the field's, in `before`
        ChangedSpan span;
    } cases[] = {
        { "typing at the end, undone", "HeroAB", "Hero", 6, { 4, 4 } },
        { "typing at the end, redone", "Hero", "HeroAB", 4, { 4, 6 } },
        { "typing inside, undone", "HeXYro", "Hero", 4, { 2, 2 } },
        { "typing inside, redone", "Hero", "HeXYro", 2, { 2, 4 } },
        { "typing at the start, undone", "XYHero", "Hero", 2, { 0, 0 } },
        { "a word replaced, redone", "a cat sat", "a dog sat", 5, { 2, 5 } },
        { "the whole text replaced, redone", "Hero", "NEW", 4, { 0, 3 } },
        { "the whole text replaced, undone", "NEW", "Hero", 3, { 0, 4 } },
        { "a line added, redone", "one\ntwo", "one\nsix\ntwo", 4, { 4, 8 } },
        { "both empty", "", "", 0, { 0, 0 } },
        { "typed into an empty text, redone", "", "abc", 0, { 0, 3 } },
        { "everything deleted, redone", "abc", "", 3, { 0, 0 } },
        { "nothing changed", "same", "same", 2, { 2, 2 } },

        // Equal letters: the typing sits where the caret says.
        { "a letter typed before the same letter, undone", "Herro", "Hero", 3, { 2, 2 } },
        { "a letter typed before the same letter, redone", "Hero", "Herro", 2, { 2, 3 } },
        { "a letter typed after the same letter, undone", "Herro", "Hero", 4, { 3, 3 } },
        { "a letter typed after the same letter, redone", "Hero", "Herro", 3, { 3, 4 } },
        { "a letter typed inside emphasis, undone", "*Faast*", "*Fast*", 3, { 2, 2 } },
        { "a repeated letter deleted, undone", "aa", "aaa", 0, { 0, 1 } },
        { "a repeated letter deleted, redone", "aaa", "aa", 1, { 0, 0 } },
        { "a pair repeated at the start, redone", "abab", "ababab", 0, { 0, 2 } },
        { "a pair repeated inside, redone", "abab", "ababab", 2, { 2, 4 } },
        { "a pair repeated at the end, redone", "abab", "ababab", 4, { 4, 6 } },
        { "a line added before one alike, redone", "one\ntwo", "one\nten\ntwo", 4, { 4, 8 } },
        // A caret moved away since: the place nearest to it, the later of two as near.
        { "the caret moved to the start before the undo", "Herro", "Hero", 0, { 2, 2 } },
        { "the caret moved to the end before the undo", "Herro", "Hero", 5, { 3, 3 } },
        
        // A pair sharing its first half with another, or its second, is taken whole.
        { "a character sharing its high surrogate", QStringLiteral("a😀"), QStringLiteral("a😁"), 3, { 1, 3 } },
        { "a character sharing its low surrogate", QStringLiteral("😀x"), QStringLiteral("𐘀x"), 2, { 0, 2 } },
        { "a character sharing both with neighbours", QStringLiteral("😀😀"), QStringLiteral("😀😁😀"), 2, { 2, 4 } },
        { "an emoji repeated, redone before it", QStringLiteral("👍"), QStringLiteral("👍👍"), 0, { 0, 2 } },
        { "an emoji repeated, redone after it", QStringLiteral("👍"), QStringLiteral("👍👍"), 2, { 2, 4 } },
        { "an emoji typed before the same, undone", QStringLiteral("👍👍"), QStringLiteral("👍"), 2, { 0, 0 } },
        { "an emoji typed after the same, undone", QStringLiteral("👍👍"), QStringLiteral("👍"), 4, { 2, 2 } },
        { "a caret inside a pair, as near to both places", QStringLiteral("👍"), QStringLiteral("👍👍"), 1, { 2, 4 } },
        { "an emoji taken out, redone", QStringLiteral("x😀y"), QStringLiteral("xy"), 1, { 1, 1 } },

        // A letter keeps its combining marks.
        { "a mark added to a letter, redone", QStringLiteral("Cafe"), QStringLiteral("Cafe\u0301"), 4, { 3, 5 } },
        { "a mark added to a letter, undone", QStringLiteral("Cafe\u0301"), QStringLiteral("Cafe"), 5, { 4, 4 } },
        { "a mark changed", QStringLiteral("Cafe\u0301s"), QStringLiteral("Cafe\u0300s"), 5, { 3, 5 } },
        { "a marked letter repeated, caret between", QStringLiteral("e\u0301"), QStringLiteral("e\u0301e\u0301"), 1, { 2, 4 } },
        { "a marked letter repeated, undone", QStringLiteral("e\u0301e\u0301"), QStringLiteral("e\u0301"), 2, { 0, 0 } },

        // "\r\n" is one line break, never cut in two.
        { "a CRLF line break added, redone after the first", "a\r\nb", "a\r\n\r\nb", 3, { 3, 5 } },
        { "a CRLF line break added, redone before it", "a\r\nb", "a\r\n\r\nb", 1, { 1, 3 } },
        { "a CRLF line break added, caret between", "a\r\nb", "a\r\n\r\nb", 2, { 3, 5 } },
        { "a CRLF line break taken out, undone", "a\r\n\r\nb", "a\r\nb", 5, { 3, 3 } },
    };
    for (const Case& c : cases) {
        const ChangedSpan span = changedSpan(c.before, c.after, c.caret);
        EXPECT_EQ(span.start, c.span.start) << c.name;
        EXPECT_EQ(span.end, c.span.end) << c.name;
    }
}
