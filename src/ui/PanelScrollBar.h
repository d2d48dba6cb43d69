#pragma once

class QScrollBar;

namespace tolvo {

// Gives a vertical scroll bar the panels' look: a thin rounded knob on a clear track and no
// arrow buttons, in the colours of the current appearance, followed when it changes.
void stylePanelScrollBar(QScrollBar* bar);

} // namespace tolvo
