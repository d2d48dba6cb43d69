#pragma once

class QLineEdit;
class QWidget;

namespace tolvo {

// A text field's own undo covers only what was typed into it since it took the focus; text
// shown from the model is no step of it, and past the typing Undo and Redo are the document's.

enum class HistoryStep { undo, redo };

// Whether the focus widget is a text field with a step of its own to take.
bool canStepFieldHistory(const QWidget* focus, HistoryStep step);
// Takes the focused field's own step; false (and nothing done) when it has none, so that the
// document's history takes the step instead.
bool stepFieldHistory(QWidget* focus, HistoryStep step);

// Makes a line or text field keep its undo to typing: it forgets its history whenever it takes
// the focus, and leaves the Undo and Redo keys to the window (the document's history) while it
// has no step of its own to take.
void limitUndoToTyping(QWidget* field);

// Forgets what a field's undo holds, keeping its text, caret and selection: after a commit the
// typing is a step of the document.
void forgetTyping(QWidget* field);

} // namespace tolvo
