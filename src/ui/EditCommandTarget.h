#pragma once

#include <optional>

class QKeyEvent;
class QWidget;

namespace tolvo {

// The Edit menu's commands that a focused view answers for itself.
enum class EditCommand {
    cut,
    copy,
    paste,
    selectAll,
};

// A view that answers the Edit menu while it, or a view inside it, has the keyboard focus: the
// menu asks it whether each item is enabled and hands it the command the user chose.
class EditCommandTarget {
public:
    virtual ~EditCommandTarget() = default;
    virtual bool canPerformEditCommand(EditCommand command) const = 0;
    virtual void performEditCommand(EditCommand command) = 0;
};

// The target for the focus widget: the nearest of it and its ancestors that is one; null when
// none is.
EditCommandTarget* editCommandTarget(QWidget* focus);

// Who answers the Edit menu for the focus widget: itself when it is a text field or inside a
// command target; else (a button, a toggle, no focus at all) the work area of its window (or of
// the active window) when that is a target; else the focus widget.
QWidget* editCommandReceiver(QWidget* focus);

// The Edit menu over the focus widget's receiver: its command target when it has one, else the
// standard text commands of a line or text field; disabled for anything else.
bool canPerformEditCommand(QWidget* focus, EditCommand command);
void performEditCommand(QWidget* focus, EditCommand command);

// The command a key press asks for with the platform's standard keys (Ctrl+X, Ctrl+C, Ctrl+V,
// Ctrl+A and their alternatives), or none.
std::optional<EditCommand> editCommandForKey(const QKeyEvent& event);

} // namespace tolvo
