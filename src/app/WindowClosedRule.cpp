#include "app/WindowClosedRule.h"

#include <algorithm>

namespace tolvo {

WindowClosedAction windowClosedAction(const std::vector<RemainingWindow>& windows, std::size_t openProjects, bool closedWasWelcome)
{
    if (std::any_of(windows.begin(), windows.end(), [](const RemainingWindow& window) { return window.visible && window.mainCapable; }))
        return WindowClosedAction::nothing;
    if (openProjects > 0)
        return WindowClosedAction::nothing;
    return closedWasWelcome ? WindowClosedAction::quit : WindowClosedAction::showWelcome;
}

} // namespace tolvo
