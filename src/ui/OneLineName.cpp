#include "ui/OneLineName.h"

#include "ui/FieldUndo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace tolvo {

namespace {

constexpr char oneLineProperty[] = "keepsNameOnOneLine";

bool isLineBreakOrTab(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// A line edit ends the step of its undo being typed whenever its caret moves, and offers no
// other way to end it. An empty field's caret cannot move: clearing it, which takes nothing away
// there, ends the step as well.
void endUndoStep(QLineEdit& field)
{
    if (field.text().isEmpty()) {
        field.clear();
        return;
    }
    const int caret = field.cursorPosition();
    const int other = caret > 0 ? caret - 1 : caret + 1;
    field.setCursorPosition(other);
    field.setCursorPosition(caret);
}

// Puts `text` in place of the selection, or at the caret, as one step of the field's undo, as
// the field's own paste does. Taking a selection away starts a step by itself.
void insertAsOneStep(QLineEdit& field, const QString& text)
{
    if (field.isReadOnly() || (text.isEmpty() && !field.hasSelectedText()))
        return;
    if (!field.hasSelectedText())
        endUndoStep(field);
    field.insert(text);
    endUndoStep(field);
}

// Cleans what goes into the field at every way in. Text that is already one line goes in by the
// field's own way; only text to clean is put in here, so the field's history keeps what it held
// (a validator that changes the text clears it).
class OneLineNameFilter : public QObject {
public:
    explicit OneLineNameFilter(QLineEdit* field)
        : QObject(field)
        , m_field(field)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || !m_field || m_field->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            return key->matches(QKeySequence::Paste) ? pasteCleaned(QClipboard::Clipboard) : typeCleaned(*key);
        }
        case QEvent::MouseButtonRelease:
            // X11's middle-click paste of the selection.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            if (!needsCleaning(QGuiApplication::clipboard()->text(QClipboard::Selection)))
                return false;
            m_field->deselect();
            return pasteCleaned(QClipboard::Selection);
        case QEvent::Drop:
            return dropCleaned(*static_cast<QDropEvent*>(event));
        case QEvent::InputMethod:
            return enterCleaned(*static_cast<QInputMethodEvent*>(event));
        case QEvent::ContextMenu:
            return showMenu(*static_cast<QContextMenuEvent*>(event));
        default:
            return false;
        }
    }

private:
    static bool needsCleaning(const QString& text) { return oneLineName(text).text != text; }

    bool pasteCleaned(QClipboard::Mode mode)
    {
        const QString text = QGuiApplication::clipboard()->text(mode);
        if (!needsCleaning(text))
            return false;
        insertAsOneStep(*m_field, oneLineName(text).text);
        return true;
    }

    // A key whose text the field would type (a line or paragraph separator a keyboard layout or
    // a tool sends) types the cleaned text instead, as part of the typing.
    bool typeCleaned(QKeyEvent& key)
    {
        const QString text = key.text();
        if (text.isEmpty() || !text.front().isPrint() || !needsCleaning(text))
            return false;
        QKeyEvent typed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(), key.nativeModifiers(),
            oneLineName(text).text, key.isAutoRepeat(), key.count());
        QCoreApplication::sendEvent(m_field, &typed);
        key.setAccepted(typed.isAccepted());
        return true;
    }

    // Dropped text goes in where it is dropped, selected, as the field's own drop puts it, as a
    // step of its own, with the keys or without.
    bool dropCleaned(QDropEvent& drop)
    {
        const QMimeData* data = drop.mimeData();
        if (!data || !data->hasText() || !needsCleaning(data->text()))
            return false;
        const QString text = oneLineName(data->text()).text;
        const int at = m_field->cursorPositionAt(drop.position().toPoint());
        m_field->setCursorPosition(at);
        insertAsOneStep(*m_field, text);
        m_field->setSelection(at, int(text.size()));
        drop.acceptProposedAction();
        // The caret the drag showed over the field goes as the drag does.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(m_field, &leave);
        return true;
    }

    bool enterCleaned(QInputMethodEvent& input)
    {
        if (!needsCleaning(input.commitString()))
            return false;
        QInputMethodEvent copy(input.preeditString(), input.attributes());
        copy.setCommitString(oneLineName(input.commitString()).text, input.replacementStart(), input.replacementLength());
        QCoreApplication::sendEvent(m_field, &copy);
        input.setAccepted(copy.isAccepted());
        return true;
    }

    // The field's own menu with its Paste cleaning too. A field on the document's history gets
    // its menu from FieldUndo, which routes the Paste the same way.
    bool showMenu(const QContextMenuEvent& event)
    {
        if (usesDocumentHistory(m_field))
            return false;
        QMenu* menu = m_field->createStandardContextMenu();
        if (!menu)
            return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        routeMenuPaste(*menu, *m_field);
        menu->popup(event.globalPos());
        return true;
    }

    QPointer<QLineEdit> m_field;
};

} // namespace

OneLineNameText oneLineName(const QString& text, int caret)
{
    OneLineNameText result;
    result.text.reserve(text.size());
    result.caret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool before = i < caret;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // "\r\n" is one line break: its "\r" goes.
            if (before)
                --result.caret;
            continue;
        }
        if (isLineBreakOrTab(c)) {
            result.text.append(QLatin1Char(' '));
        } else if (QChar::category(char32_t(c)) == QChar::Other_Control) {
            if (before)
                --result.caret;
        } else {
            result.text.append(QChar(c));
        }
    }
    result.caret = std::clamp(result.caret, 0, int(result.text.size()));
    return result;
}

void keepNameOnOneLine(QLineEdit* field)
{
    if (!field || keepsNameOnOneLine(field))
        return;
    field->setProperty(oneLineProperty, true);
    field->installEventFilter(new OneLineNameFilter(field));
}

bool keepsNameOnOneLine(const QLineEdit* field) { return field && field->property(oneLineProperty).toBool(); }

void pasteIntoField(QLineEdit& field)
{
    const QString text = QGuiApplication::clipboard()->text();
    if (keepsNameOnOneLine(&field) && oneLineName(text).text != text)
        insertAsOneStep(field, oneLineName(text).text);
    else
        field.paste();
}

void routeMenuPaste(QMenu& menu, QLineEdit& field)
{
    for (QAction* action : menu.actions()) {
        // The menu connects its Paste by name or by pointer, as the Qt version has it.
        const bool byName = QObject::disconnect(action, SIGNAL(triggered()), &field, SLOT(paste()));
        const bool byPointer = QObject::disconnect(action, &QAction::triggered, &field, &QLineEdit::paste);
        if (byName || byPointer)
            QObject::connect(action, &QAction::triggered, &field, [&field] { pasteIntoField(field); });
    }
}

} // namespace tolvo
