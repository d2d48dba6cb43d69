#pragma once

#include <QStringView>

namespace tolvo {

// Where `after` differs from `before`, in `after`'s UTF-16 positions: what is left once their
// common start and common end are set aside. A field that shows `after` in place of `before`
// because of an undo or redo puts its caret at `end`: where the undone typing began, or after
// the retyped text.
//
// A change that could sit in several places (a letter typed beside the same letter) sits where
// what it takes out of `before` ends at `caret`, the field's caret in `before`: typing ends at
// the caret before it is undone, and an undo leaves the caret where redone typing begins (or
// after what it brought back). With the caret moved away since, it sits in the place nearest to
// it, the later of two as near. Neither end falls inside a grapheme (a surrogate pair, a letter
// and its combining marks, "\r\n"): a change inside one spans all of it.
struct ChangedSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};

ChangedSpan changedSpan(QStringView before, QStringView after, qsizetype caret);

} // namespace tolvo
