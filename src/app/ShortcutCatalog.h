#pragma once

#include "ui/AppShortcuts.h"

#include <QKeySequence>
#include <QString>

#include <string>
#include <vector>

namespace tolvo {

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
