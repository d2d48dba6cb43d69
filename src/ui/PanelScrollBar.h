#pragma once

class QAbstractScrollArea;
class QScrollBar;

namespace tolvo {

// Gives a scroll bar the panels' look: a thin rounded knob on a clear track and no arrow buttons,
// in the colours of the current appearance, followed when it changes.
void stylePanelScrollBar(QScrollBar* bar);

// Both scroll bars of `area` in the panels' look.
void stylePanelScrollBars(QAbstractScrollArea& area);

} // namespace tolvo
