#pragma once

#include <functional>

class QLineEdit;
class QWidget;

namespace tolvo {

// Every edit has one history. A field that writes to the document as it is typed in leaves
// undo to the document, whose typing steps are already grouped into bursts: a history of its
// own would write each of its steps to the document as new typing, which the next Undo takes
// back. A field that commits only at Return or focus loss undoes its uncommitted typing itself,
// and past that leaves Undo to the document too. Text shown from the model is never a step of a
// field's own.

enum class HistoryStep { undo, redo };

// Whether the focus widget is a text field with a step of its own to take.
bool canStepFieldHistory(const QWidget* focus, HistoryStep step);
// Takes the focused field's own step; false (and nothing done) when it has none, so that the
// document's history takes the step instead.
bool stepFieldHistory(QWidget* focus, HistoryStep step);

// Makes a field that commits at Return or focus loss keep its undo to typing: it forgets its
// history whenever it takes the focus, and leaves the Undo and Redo keys to the window (the
// document's history) while it has no step of its own to take.
void limitUndoToTyping(QWidget* field);

// Makes a field that writes to the document as it is typed in keep no history of its own: its
// Undo and Redo keys and the Undo and Redo of its context menu step the document.
void useDocumentHistory(QWidget* field);
bool usesDocumentHistory(const QWidget* field);

// What the context menu of a field that uses the document's history steps: the project of the
// field's own window, which need not be the active one. Unset (or reset with empty functions) the
// menu's Undo and Redo are disabled.
struct DocumentHistoryCommands {
    std::function<bool(QWidget* field, HistoryStep)> canStep;
    std::function<void(QWidget* field, HistoryStep)> step;
};
void setDocumentHistoryCommands(DocumentHistoryCommands commands);

// Takes a step of a document's history with `run`, asked for at `field` (the focus widget, or
// the field whose menu was used). Once Undo has passed from a field's own typing to the
// document, the field forgets its own redo, so that Redo comes back the way Undo went. The
// fields the step changes show the change as an editor does (see showsHistoryStep).
void stepDocumentHistory(QWidget* field, HistoryStep step, const std::function<void()>& run);

// Whether `field` is being shown text that an undo or redo just changed: true while the
// refreshes such a step set off run, for the field its window's keys go to. Such a field puts
// its caret at the end of the change (see ChangedSpan.h) rather than where the caret was.
bool showsHistoryStep(const QWidget* field);

// Forgets what a field's undo holds, keeping its text, caret and selection: after a commit the
// typing is a step of the document.
void forgetTyping(QWidget* field);

} // namespace tolvo
