#include "ui/EditCommandTarget.h"

#include "ui/OneLineName.h"
#include "ui/WindowFocus.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace tolvo {

namespace {

bool clipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

bool canPerformInLineEdit(const QLineEdit& field, EditCommand command)
{
    switch (command) {
    case EditCommand::cut:
        return field.hasSelectedText() && !field.isReadOnly() && field.echoMode() == QLineEdit::Normal;
    case EditCommand::copy:
        return field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
    case EditCommand::paste:
        return !field.isReadOnly() && clipboardHasText();
    case EditCommand::selectAll:
        return !field.text().isEmpty();
    }
    return false;
}

template <class Field>
bool canPerformInTextEdit(const Field& field, EditCommand command)
{
    const bool hasSelection = field.textCursor().hasSelection();
    switch (command) {
    case EditCommand::cut:
        return hasSelection && !field.isReadOnly();
    case EditCommand::copy:
        return hasSelection;
    case EditCommand::paste:
        return !field.isReadOnly() && field.canPaste();
    case EditCommand::selectAll:
        return !field.document()->isEmpty();
    }
    return false;
}

template <class Field>
void performInField(Field& field, EditCommand command)
{
    switch (command) {
    case EditCommand::cut:
        field.cut();
        break;
    case EditCommand::copy:
        field.copy();
        break;
    case EditCommand::paste:
        field.paste();
        break;
    case EditCommand::selectAll:
        field.selectAll();
        break;
    }
}

} // namespace

EditCommandTarget* editCommandTarget(QWidget* focus)
{
    for (QWidget* widget = focus; widget; widget = widget->parentWidget()) {
        if (auto* target = dynamic_cast<EditCommandTarget*>(widget))
            return target;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QWidget* editCommandReceiver(QWidget* focus)
{
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || editCommandTarget(focus))
        return focus;
    // A button, a toggle or nothing has the keys: the commands act where the window's work is.
    const WindowFocus* windowFocus = WindowFocus::of(focus ? focus : QApplication::activeWindow());
    QWidget* workArea = windowFocus ? windowFocus->workArea() : nullptr;
    return workArea && editCommandTarget(workArea) ? workArea : focus;
}

bool canPerformEditCommand(QWidget* focus, EditCommand command)
{
    focus = editCommandReceiver(focus);
    // A text field inside a target (an inline editor on the canvas) keeps the text commands.
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        return canPerformInLineEdit(*field, command);
    if (auto* field = qobject_cast<QTextEdit*>(focus))
        return canPerformInTextEdit(*field, command);
    if (auto* field = qobject_cast<QPlainTextEdit*>(focus))
        return canPerformInTextEdit(*field, command);
    if (const EditCommandTarget* target = editCommandTarget(focus))
        return target->canPerformEditCommand(command);
    return false;
}

void performEditCommand(QWidget* focus, EditCommand command)
{
    focus = editCommandReceiver(focus);
    if (!canPerformEditCommand(focus, command))
        return;
    if (auto* field = qobject_cast<QLineEdit*>(focus); field && command == EditCommand::paste)
        pasteIntoField(*field);
    else if (auto* field = qobject_cast<QLineEdit*>(focus))
        performInField(*field, command);
    else if (auto* field = qobject_cast<QTextEdit*>(focus))
        performInField(*field, command);
    else if (auto* field = qobject_cast<QPlainTextEdit*>(focus))
        performInField(*field, command);
    else if (EditCommandTarget* target = editCommandTarget(focus))
        target->performEditCommand(command);
}

std::optional<EditCommand> editCommandForKey(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Cut))
        return EditCommand::cut;
    if (event.matches(QKeySequence::Copy))
        return EditCommand::copy;
    if (event.matches(QKeySequence::Paste))
        return EditCommand::paste;
    if (event.matches(QKeySequence::SelectAll))
        return EditCommand::selectAll;
    return std::nullopt;
}

} // namespace tolvo
