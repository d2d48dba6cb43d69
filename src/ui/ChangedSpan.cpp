#include "ui/ChangedSpan.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tolvo {

ChangedSpan changedSpan(QStringView before, QStringView after, qsizetype caret)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Both texts keep `kept` characters around the change, which may start anywhere from `first`
    // to `last` (equal letters on its sides); it takes `removed` characters of `before` and
    // `added` of `after`.
    const qsizetype kept = std::min(prefix + suffix, shorter);
    const qsizetype first = kept - std::min(suffix, kept);
    const qsizetype last = prefix;
    const qsizetype removed = before.size() - kept;
    const qsizetype added = after.size() - kept;
    const qsizetype wanted = caret - removed;

    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, after);
    const auto atBoundary = [&graphemes](qsizetype at) {
        graphemes.setPosition(at);
        return graphemes.isAtBoundary();
    };
    std::optional<qsizetype> best;
    for (qsizetype start = first; start <= last; ++start) {
        if (!atBoundary(start) || !atBoundary(start + added))
            continue;
        // Of two as near, the later.
        if (!best || std::abs(start - wanted) <= std::abs(*best - wanted))
            best = start;
    }
    if (best)
        return { *best, *best + added };
    // The change is inside a grapheme: the grapheme changed.
    qsizetype start = std::clamp(wanted, first, last);
    qsizetype end = start + added;
    if (!atBoundary(start))
        start = std::max<qsizetype>(0, graphemes.toPreviousBoundary());
    if (!atBoundary(end)) {
        const qsizetype next = graphemes.toNextBoundary();
        end = next < 0 ? after.size() : next;
    }
    return { start, end };
}

} // namespace tolvo
