#pragma once

class QAbstractScrollArea;

namespace tolvo {

// Keeps the hover of what `area` scrolls true to a resting pointer. Qt tells widgets that the
// pointer came or went only when it moves, so a row a wheel scrolls under the pointer, or away
// from it, would show the old hover until then: after each scroll the pointer is given once more
// to the window where it rests.
void followPointerWhileScrolling(QAbstractScrollArea& area);

} // namespace tolvo
