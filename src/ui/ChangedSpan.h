#pragma once

#include <QStringView>

namespace tolvo {

// Where `after` differs from `before`, in `after`'s UTF-16 positions: what is left once their
// longest common start and then their longest common end are set aside, so a change that could
// sit in several places (a letter typed beside the same letter) sits in the last. Neither end
// falls inside a surrogate pair. A field that shows `after` in place of `before` because of an
// undo or redo puts its caret at `end`: where the undone typing began, or after retyped text.
struct ChangedSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};

ChangedSpan changedSpan(QStringView before, QStringView after);

} // namespace tolvo
