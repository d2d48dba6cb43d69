#pragma once

#include <QString>

class QLineEdit;

namespace tolvo {

// A name is one line of letters: line breaks and tabs become a space ("\r\n" one space), and
// other control characters, which fonts draw as boxes, are dropped. `caret`, a place in `text`,
// is moved to the same place in the result.
struct OneLineNameText {
    QString text;
    int caret = 0;
};
OneLineNameText oneLineName(const QString& text, int caret = 0);

// Keeps what a person types, pastes or drops into the name field `field` on one line, as
// `oneLineName` says. Text the program shows there while the field is not being edited stays as
// it is.
void keepNameOnOneLine(QLineEdit* field);

} // namespace tolvo
