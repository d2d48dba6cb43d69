#pragma once

#include "platform/geometry/Geometry.h"

#include <Qt>

#include <optional>

class QKeyEvent;

namespace tolvo {

// The move an arrow key asks for, in scene pixels (y grows downwards): one pixel, ten with
// Shift; none for any other key or while Ctrl, Alt or Meta is held, which leaves those
// combinations to the menus and the desktop. Keys are told apart by their key code, never by
// the text they type.
std::optional<Size> nudgeOffset(int key, Qt::KeyboardModifiers modifiers);
std::optional<Size> nudgeOffset(const QKeyEvent& event);

} // namespace tolvo
