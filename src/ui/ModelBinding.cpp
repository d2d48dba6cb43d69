#include "ui/ModelBinding.h"

#include "ui/ChangedSpan.h"
#include "ui/FieldUndo.h"

#include <QLineEdit>
#include <QMetaObject>

namespace tolvo {

ModelBinding* ModelBinding::bind(QObject* owner, std::function<void()> refresh)
{
    return new ModelBinding(owner, std::move(refresh));
}

ModelBinding::ModelBinding(QObject* owner, std::function<void()> refresh)
    : QObject(owner)
    , m_refresh(std::move(refresh))
{
    refreshNow();
}

void ModelBinding::refreshNow()
{
    m_pending = false;
    m_handle.cancel();
    ++m_refreshCount;
    m_handle = trackObservation([this] { m_refresh(); }, [this] { changed(); });
}

void ModelBinding::changed()
{
    // The new value is not stored yet: only note the change and read it on a later turn.
    if (m_pending)
        return;
    m_pending = true;
    QPointer<ModelBinding> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self && self->m_pending)
            self->refreshNow();
    }, Qt::QueuedConnection);
}

void showModelText(QLineEdit* field, const QString& text)
{
    const QString shown = field->text();
    if (shown == text)
        return;
    const int cursor = field->cursorPosition();
    field->setText(text);
    // After an undo or redo the caret goes to the change; a field being edited otherwise keeps
    // its caret where the text allows.
    if (showsHistoryStep(field))
        field->setCursorPosition(int(changedSpan(shown, text, cursor).end));
    else if (field->hasFocus())
        field->setCursorPosition(std::min(cursor, int(text.size())));
}

} // namespace tolvo
