#pragma once

#include <QString>

class QLineEdit;
class QMenu;

namespace tolvo {

// A name is one line of letters: line breaks and tabs become a space ("\r\n" one space), and
// other control characters, which fonts draw as boxes, are dropped. `caret`, a place in `text`,
// is moved to the same place in the result.
struct OneLineNameText {
    QString text;
    int caret = 0;
};
OneLineNameText oneLineName(const QString& text, int caret = 0);

// Keeps what a person types, pastes, drops or enters through an input method into the name field
// `field` on one line, as `oneLineName` says, before it goes in: the paste is one step of the
// field's undo, as any paste, also in a field emptied just before, and what was typed before it
// stays undoable. Text the program sets stays as it is.
void keepNameOnOneLine(QLineEdit* field);
bool keepsNameOnOneLine(const QLineEdit* field);

// Pastes the clipboard's text into `field` as its own Paste does, on one line where the field
// keeps names on one line. The Edit menu's Paste and the fields' context menus paste with it.
void pasteIntoField(QLineEdit& field);

// Makes the Paste of `field`'s standard context menu `menu` paste as pasteIntoField does.
void routeMenuPaste(QMenu& menu, QLineEdit& field);

} // namespace tolvo
