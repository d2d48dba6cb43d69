#pragma once

#include <cstddef>
#include <vector>

namespace tolvo {

// What the application does once a window has closed.
enum class WindowClosedAction { nothing, quit, showWelcome };

// A window that was still there afterwards: whether it is visible and can be a main window
// (the welcome, shortcuts and project windows can).
struct RemainingWindow {
    bool visible = false;
    bool mainCapable = false;
};

// Nothing while a main-capable window is visible or a project is open; otherwise the
// application quits when the welcome window itself closed, else the welcome window comes back.
WindowClosedAction windowClosedAction(const std::vector<RemainingWindow>& windows, std::size_t openProjects, bool closedWasWelcome);

} // namespace tolvo
