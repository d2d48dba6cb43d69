#pragma once

class QWidget;

namespace tolvo {

// Ends the editing in progress in `window` the way its focused control ends it when the user
// clicks elsewhere in the window: a field that commits when it loses the focus commits now, one
// that commits only at Return keeps its draft. The window is left without a focused control. In
// an inactive window the control lost the keys only to another window, which fields take as a
// pause; it is told now that it lost them within the window.
// For whatever is about to close the window or end the application and must see the edit first.
void endFocusedEdit(QWidget& window);

} // namespace tolvo
