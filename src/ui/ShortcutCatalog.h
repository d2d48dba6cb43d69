#pragma once

#include "ui/AppShortcuts.h"

#include <QKeySequence>
#include <QString>

#include <string>
#include <vector>

namespace tolvo {

// Every key of the editor, in one table with the application's (ui/AppShortcuts.h): the menus,
// the toolbar, the canvas and the shortcuts window all read these.
namespace AppShortcuts {
inline const QKeySequence undo { Qt::CTRL | Qt::Key_Z };
inline const QKeySequence redo { Qt::CTRL | Qt::SHIFT | Qt::Key_Z };
inline const QKeySequence cut { Qt::CTRL | Qt::Key_X };
inline const QKeySequence copy { Qt::CTRL | Qt::Key_C };
inline const QKeySequence paste { Qt::CTRL | Qt::Key_V };
inline const QKeySequence selectAll { Qt::CTRL | Qt::Key_A };
inline const QKeySequence deselect { Qt::Key_Escape };

inline const QKeySequence newScene { Qt::CTRL | Qt::SHIFT | Qt::Key_N };
inline const QKeySequence newCollection { Qt::CTRL | Qt::ALT | Qt::Key_N };

inline const QKeySequence rulers { Qt::CTRL | Qt::SHIFT | Qt::Key_R };
inline const QKeySequence guides { Qt::CTRL | Qt::Key_Semicolon };
inline const QKeySequence zoomIn { Qt::CTRL | Qt::Key_Equal };
inline const QKeySequence zoomInPlus { Qt::CTRL | Qt::Key_Plus };
inline const QKeySequence zoomOut { Qt::CTRL | Qt::Key_Minus };
inline const QKeySequence zoomToFit { Qt::CTRL | Qt::Key_0 };

// Ctrl+Alt+arrows switch workspaces on the Linux desktop.
inline const QKeySequence nextMode { Qt::CTRL | Qt::Key_PageDown };
inline const QKeySequence previousMode { Qt::CTRL | Qt::Key_PageUp };

// Ctrl+Alt+T opens a terminal on the Linux desktop.
inline const QKeySequence addDevice { Qt::CTRL | Qt::SHIFT | Qt::Key_D };
inline const QKeySequence addText { Qt::CTRL | Qt::SHIFT | Qt::Key_T };
inline const QKeySequence bringToFront { Qt::CTRL | Qt::ALT | Qt::Key_BracketRight };
inline const QKeySequence bringForward { Qt::CTRL | Qt::Key_BracketRight };
inline const QKeySequence sendBackward { Qt::CTRL | Qt::Key_BracketLeft };
inline const QKeySequence sendToBack { Qt::CTRL | Qt::ALT | Qt::Key_BracketLeft };
inline const QKeySequence duplicateLayers { Qt::CTRL | Qt::Key_D };
// Plain Delete stays with the viewport and the data table.
inline const QKeySequence deleteLayers { Qt::CTRL | Qt::Key_Backspace };

inline const QKeySequence addRow { Qt::CTRL | Qt::Key_Return };
inline const QKeySequence deleteRows { Qt::Key_Delete };
} // namespace AppShortcuts

// One row of the shortcuts window: what it does, its key caps and a mouse or trackpad gesture.
struct Shortcut {
    QString title;
    std::vector<QString> keys;
    QString gesture;
};

// One card of the shortcuts window.
struct ShortcutSection {
    QString title;
    QString symbol;
    std::vector<Shortcut> shortcuts;
};

// The caps of a key sequence in Qt's order ("Ctrl", "Shift", "Z"), with the names this
// application shows ("Enter", "Esc", "Page Down", arrows as arrows).
std::vector<QString> keyCaps(const QKeySequence& sequence);

// The ten cards, built once.
const std::vector<ShortcutSection>& shortcutCatalog();

// The cards and rows that match `query` (trimmed; case and accents ignored): a card whose title
// matches is kept whole, else the rows whose title, gesture or caps joined by "+" match.
std::vector<ShortcutSection> filterShortcuts(const std::vector<ShortcutSection>& sections, const QString& query);

} // namespace tolvo
