#pragma once

#include <QKeySequence>

namespace tolvo {

// The key sequences of the application's commands: the menus bind these, and the shortcuts
// window shows them.
namespace AppShortcuts {
inline const QKeySequence newProject { Qt::CTRL | Qt::Key_N };
inline const QKeySequence openProject { Qt::CTRL | Qt::Key_O };
inline const QKeySequence close { Qt::CTRL | Qt::Key_W };
inline const QKeySequence save { Qt::CTRL | Qt::Key_S };
inline const QKeySequence saveAs { Qt::CTRL | Qt::SHIFT | Qt::Key_S };
inline const QKeySequence quit { Qt::CTRL | Qt::Key_Q };
inline const QKeySequence exportSelectedScene { Qt::CTRL | Qt::Key_E };
inline const QKeySequence exportScenes { Qt::CTRL | Qt::SHIFT | Qt::Key_E };
inline const QKeySequence welcomeWindow { Qt::CTRL | Qt::SHIFT | Qt::Key_1 };
inline const QKeySequence keyboardShortcuts { Qt::CTRL | Qt::Key_Slash };
} // namespace AppShortcuts

} // namespace tolvo
