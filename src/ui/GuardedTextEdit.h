#pragma once

#include <QTextEdit>

namespace tolvo {

class ColorEmojiHighlighter;

// The text edit every editable multi-line field is made of. It holds plain text: a paste or a
// drop inserts the plain text of what it carries and refuses data without any (an empty
// clipboard, an image alone), which Qt 6.4's own paste reads past the end of and crashes on. It
// writes to the document as it is typed in, so it keeps no undo of its own: Undo and Redo there
// are the document's (see FieldUndo.h). Each paragraph runs in the direction of its text and shows
// its emoji as the canvas does (see ShapedText.h).
class GuardedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit GuardedTextEdit(QWidget* parent = nullptr);

    // Sets the document's margin, which the document would record as a step of its undo.
    void setDocumentMargin(qreal margin);

    // The text as it stands, with each line break as "\n". Unlike toPlainText(), which turns
    // no-break spaces into plain ones, it keeps every other character as typed or shown.
    QString text() const;

    // Shows the model's text: outside the undo history, and, when the text differs, with the
    // caret and selection kept where the new text allows, or after an undo or redo with the
    // caret at the end of the change.
    void showModelText(const QString& text);

    // `text` as text() gives it back once shown: every line break one "\n", so "\r\n" one
    // character, as the field's positions count it.
    static QString asShown(const QString& text);

    // The plain text a paste or drop of `source` inserts; empty when it carries none.
    static QString plainTextOf(const QMimeData* source);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    ColorEmojiHighlighter* m_emoji;
};

} // namespace tolvo
