#pragma once

#include <QKeySequence>
#include <QString>

#include <string>
#include <vector>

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
