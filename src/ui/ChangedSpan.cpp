#include "ui/ChangedSpan.h"

#include <algorithm>

namespace tolvo {

ChangedSpan changedSpan(QStringView before, QStringView after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    if (start > 0 && after[start - 1].isHighSurrogate())
        --start;
    qsizetype common = 0;
    while (common < shorter - start && before[before.size() - 1 - common] == after[after.size() - 1 - common])
        ++common;
    if (common > 0 && after[after.size() - common].isLowSurrogate())
        --common;
    return { start, after.size() - common };
}

} // namespace tolvo
