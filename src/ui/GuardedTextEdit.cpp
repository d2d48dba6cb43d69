#include "ui/GuardedTextEdit.h"

#include "ui/ChangedSpan.h"
#include "ui/FieldUndo.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

namespace tolvo {

GuardedTextEdit::GuardedTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Every such field writes to the document as it is typed in.
    useDocumentHistory(this);
}

void GuardedTextEdit::setDocumentMargin(qreal margin)
{
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    document()->setDocumentMargin(margin);
    document()->setUndoRedoEnabled(undo);
}

QString GuardedTextEdit::text() const
{
    QString text = document()->toRawText();
    for (QChar& c : text) {
        // Paragraph and line separators, and the marks a frame leaves, are the line breaks.
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0:
        case 0xfdd1:
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

void GuardedTextEdit::showModelText(const QString& text)
{
    const QString shown = this->text();
    if (shown == text)
        return;
    const int anchor = textCursor().anchor();
    const int caret = textCursor().position();
    // With undo off the replacement is no step, and any typing before it is forgotten: its
    // steps would undo into text the model no longer holds.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.insertText(text);
    document()->setUndoRedoEnabled(undo);
    QTextCursor cursor(document());
    if (showsHistoryStep(this)) {
        cursor.setPosition(int(changedSpan(shown, text).end));
    } else {
        const int end = int(text.size());
        cursor.setPosition(std::min(anchor, end));
        cursor.setPosition(std::min(caret, end), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

QString GuardedTextEdit::plainTextOf(const QMimeData* source)
{
    if (!source)
        return {};
    if (source->hasText())
        return source->text();
    if (source->hasHtml())
        return QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    return {};
}

bool GuardedTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return !isReadOnly() && !plainTextOf(source).isEmpty();
}

void GuardedTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    insertPlainText(plainTextOf(source));
    ensureCursorVisible();
}

} // namespace tolvo
