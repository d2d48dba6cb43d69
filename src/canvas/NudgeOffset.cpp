/*
 * Turns an arrow key and its modifiers into a signed step along one axis; the event overload only
 * unpacks the event.
 */
#include "canvas/NudgeOffset.h"

#include <QKeyEvent>

namespace tolvo {

std::optional<Size> nudgeOffset(int key, Qt::KeyboardModifiers modifiers)
{
    // Tested before the key, so Ctrl+Shift+Left gives nothing while Shift+Left gives (-10, 0).
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const double step = (modifiers & Qt::ShiftModifier) ? 10 : 1;
    switch (key) {
    case Qt::Key_Left:
        return Size { -step, 0 };
    case Qt::Key_Right:
        return Size { step, 0 };
    case Qt::Key_Up:
        return Size { 0, -step };
    case Qt::Key_Down:
        return Size { 0, step };
    default:
        return std::nullopt;
    }
}

std::optional<Size> nudgeOffset(const QKeyEvent& event)
{
    return nudgeOffset(event.key(), event.modifiers());
}

} // namespace tolvo
