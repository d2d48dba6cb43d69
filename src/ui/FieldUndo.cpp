#include "ui/FieldUndo.h"

#include "ui/OneLineName.h"

#include <QAction>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextEdit>
#include <optional>

namespace tolvo {

namespace {

constexpr char historyProperty[] = "fieldHistory";
constexpr int typingHistory = 1;
constexpr int documentHistory = 2;

DocumentHistoryCommands& documentCommands()
{
    static DocumentHistoryCommands commands;
    return commands;
}

// How many history steps have changed the document and not yet been shown by the fields.
int& historyStepsShowing()
{
    static int steps = 0;
    return steps;
}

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

QTextDocument* textDocumentOf(QWidget* field)
{
    if (auto* text = qobject_cast<QTextEdit*>(field))
        return text->document();
    if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        return text->document();
    return nullptr;
}

QMenu* standardContextMenu(QWidget* field, const QPoint& position)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->createStandardContextMenu();
    if (auto* text = qobject_cast<QTextEdit*>(field))
        return text->createStandardContextMenu(position);
    if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        return text->createStandardContextMenu(position);
    return nullptr;
}

// The field's own menu, with its Undo and Redo stepping the document.
void showDocumentHistoryMenu(QWidget* field, const QContextMenuEvent& event)
{
    QMenu* menu = standardContextMenu(field, event.pos());
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        routeMenuPaste(*menu, *line);
    // A text edit's menu names its items; a line edit's starts with Undo and Redo unnamed.
    const QList<QAction*> items = menu->actions();
    if (auto* line = qobject_cast<QLineEdit*>(field); line && !line->isReadOnly() && items.size() >= 2
        && !menu->findChild<QAction*>(QStringLiteral("edit-undo"))) {
        items[0]->setObjectName(QStringLiteral("edit-undo"));
        items[1]->setObjectName(QStringLiteral("edit-redo"));
    }
    const std::pair<const char*, HistoryStep> steps[] = { { "edit-undo", HistoryStep::undo }, { "edit-redo", HistoryStep::redo } };
    for (const auto& [name, step] : steps) {
        auto* action = menu->findChild<QAction*>(QLatin1String(name));
        if (!action)
            continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        const DocumentHistoryCommands& commands = documentCommands();
        action->setEnabled(!field->property("readOnly").toBool() && commands.canStep && commands.canStep(field, step));
        QObject::connect(action, &QAction::triggered, action, [field = QPointer<QWidget>(field), step = step] {
            if (const DocumentHistoryCommands& current = documentCommands(); current.step && field)
                current.step(field, step);
        });
    }
    menu->popup(event.globalPos());
}

class FieldHistoryFilter : public QObject {
public:
    explicit FieldHistoryFilter(QWidget* field)
        : QObject(field)
        , m_field(field)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool document = usesDocumentHistory(m_field);
        switch (event->type()) {
        case QEvent::FocusIn: {
            // Coming back from another window or from the field's own menu is no new start.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (!document && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                forgetTyping(m_field);
            return false;
        }
        case QEvent::ShortcutOverride: {
            // Left unclaimed, the key reaches the window's Undo or Redo.
            const std::optional<HistoryStep> step = historyStepForKey(*static_cast<QKeyEvent*>(event));
            if (step && (document || !canStepFieldHistory(m_field, *step))) {
                event->ignore();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress:
            // Without a window command to take it, the key does nothing rather than step a
            // history the field does not keep.
            return document && historyStepForKey(*static_cast<QKeyEvent*>(event));
        case QEvent::ContextMenu:
            if (!document)
                return false;
            showDocumentHistoryMenu(m_field, *static_cast<QContextMenuEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_field;
};

void installHistoryFilter(QWidget* field, int history)
{
    const bool installed = field->property(historyProperty).isValid();
    field->setProperty(historyProperty, history);
    if (QTextDocument* text = textDocumentOf(field))
        text->setUndoRedoEnabled(history == typingHistory);
    if (installed)
        return;
    auto* filter = new FieldHistoryFilter(field);
    field->installEventFilter(filter);
    // A text edit's menu opens from its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        area->viewport()->installEventFilter(filter);
}

} // namespace

bool usesDocumentHistory(const QWidget* field) { return field && field->property(historyProperty).toInt() == documentHistory; }

bool canStepFieldHistory(const QWidget* focus, HistoryStep step)
{
    if (usesDocumentHistory(focus))
        return false;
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
    if (field)
        installHistoryFilter(field, typingHistory);
}

void useDocumentHistory(QWidget* field)
{
    if (field)
        installHistoryFilter(field, documentHistory);
}

void setDocumentHistoryCommands(DocumentHistoryCommands commands) { documentCommands() = std::move(commands); }

void stepDocumentHistory(QWidget* field, HistoryStep step, const std::function<void()>& run)
{
    if (step == HistoryStep::undo && field && field->property(historyProperty).toInt() == typingHistory)
        forgetTyping(field);
    ++historyStepsShowing();
    run();
    // Posted after the refreshes the step set off, which run on the next turn in the order posted.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { --historyStepsShowing(); }, Qt::QueuedConnection);
}

bool showsHistoryStep(const QWidget* field)
{
    return historyStepsShowing() > 0 && field && field->window()->focusWidget() == field;
}

void forgetTyping(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        forgetLineEditTyping(*line);
    else if (QTextDocument* text = textDocumentOf(field))
        text->clearUndoRedoStacks();
}

} // namespace tolvo
