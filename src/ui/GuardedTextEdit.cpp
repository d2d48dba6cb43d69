#include "ui/GuardedTextEdit.h"

#include "ui/ChangedSpan.h"
#include "ui/FieldUndo.h"
#include "ui/ShapedText.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>

namespace tolvo {

namespace {

// What a document holds for a line break besides "\n": paragraph and line separators, and the
// marks a frame leaves.
bool isLineBreakMark(char16_t c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0xfdd0 || c == 0xfdd1;
}

} // namespace

GuardedTextEdit::GuardedTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Every such field writes to the document as it is typed in.
    useDocumentHistory(this);
    m_emoji = new ColorEmojiHighlighter(document());
}

void GuardedTextEdit::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    // The emoji pictures take the size of the new font.
    if (event->type() == QEvent::FontChange)
        m_emoji->rehighlight();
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
        if (isLineBreakMark(c.unicode()))
            c = u'\n';
    }
    return text;
}

QString GuardedTextEdit::asShown(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The document makes one paragraph break of "\r\n", and one of a "\r" alone.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        shown.append(c == u'\r' || isLineBreakMark(c) ? QChar(u'\n') : QChar(c));
    }
    return shown;
}

void GuardedTextEdit::showModelText(const QString& text)
{
    const QString shown = this->text();
    const QString next = asShown(text);
    if (shown == next)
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
    // Positions count as the document does, which `next` does too.
    QTextCursor cursor(document());
    if (showsHistoryStep(this)) {
        cursor.setPosition(int(changedSpan(shown, next, caret).end));
    } else {
        const int end = int(next.size());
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
