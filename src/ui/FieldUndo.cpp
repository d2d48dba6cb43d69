#include "ui/FieldUndo.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <optional>

namespace tolvo {

namespace {

template <class Edit>
bool canStepTextEdit(const Edit& field, HistoryStep step)
{
    if (field.isReadOnly())
        return false;
    return step == HistoryStep::undo ? field.document()->isUndoAvailable() : field.document()->isRedoAvailable();
}

void forgetLineEditTyping(QLineEdit& field)
{
    if (!field.isUndoAvailable() && !field.isRedoAvailable())
        return;
    // A line edit has no call that clears its history alone; setting its text does.
    const int cursor = field.cursorPosition();
    const int start = field.selectionStart();
    const int length = field.selectionLength();
    const QSignalBlocker blocker(&field);
    field.setText(field.text());
    if (start < 0)
        field.setCursorPosition(cursor);
    else if (cursor == start)
        field.setSelection(start + length, -length);
    else
        field.setSelection(start, length);
}

std::optional<HistoryStep> historyStepForKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Undo))
        return HistoryStep::undo;
    if (key.matches(QKeySequence::Redo))
        return HistoryStep::redo;
    return std::nullopt;
}

class TypingUndoFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // Coming back from another window or from the field's own menu is no new start.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                forgetTyping(field);
        } else if (event->type() == QEvent::ShortcutOverride) {
            // Left unclaimed, the key reaches the window's Undo or Redo.
            const std::optional<HistoryStep> step = historyStepForKey(*static_cast<QKeyEvent*>(event));
            if (step && !canStepFieldHistory(field, *step)) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

constexpr char limitsUndoProperty[] = "limitsUndoToTyping";

} // namespace

bool canStepFieldHistory(const QWidget* focus, HistoryStep step)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(focus)) {
        if (field->isReadOnly())
            return false;
        return step == HistoryStep::undo ? field->isUndoAvailable() : field->isRedoAvailable();
    }
    if (const auto* field = qobject_cast<const QTextEdit*>(focus))
        return canStepTextEdit(*field, step);
    if (const auto* field = qobject_cast<const QPlainTextEdit*>(focus))
        return canStepTextEdit(*field, step);
    return false;
}

bool stepFieldHistory(QWidget* focus, HistoryStep step)
{
    if (!canStepFieldHistory(focus, step))
        return false;
    const bool redo = step == HistoryStep::redo;
    if (auto* field = qobject_cast<QLineEdit*>(focus))
        redo ? field->redo() : field->undo();
    else if (auto* field = qobject_cast<QTextEdit*>(focus))
        redo ? field->redo() : field->undo();
    else if (auto* field = qobject_cast<QPlainTextEdit*>(focus))
        redo ? field->redo() : field->undo();
    return true;
}

void limitUndoToTyping(QWidget* field)
{
    if (!field || field->property(limitsUndoProperty).toBool())
        return;
    field->setProperty(limitsUndoProperty, true);
    field->installEventFilter(new TypingUndoFilter(field));
}

void forgetTyping(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        forgetLineEditTyping(*line);
    else if (auto* text = qobject_cast<QTextEdit*>(field))
        text->document()->clearUndoRedoStacks();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        text->document()->clearUndoRedoStacks();
}

} // namespace tolvo
