/*
 * Removes a mode from the document, asking first when it has content. remove() decides, ask()
 * records the mode in m_pending and posts the question, and the answer looks the mode up again by
 * id before removing it. While m_pending is set, further requests are dropped.
 */
#include "sidebar/ModeRemoval.h"

#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "ui/Dialogs.h"
#include "ui/PanelText.h"

#include <QTimer>
#include <QWidget>

namespace tolvo {

std::string modeRemovalMessage(const DataMode& mode)
{
    return localized("The values typed in “%@” and the layers customized for it will be removed.", mode.name);
}

ModeRemoval::ModeRemoval(MockupDocument& document, QWidget* host)
    : QObject(host)
    , m_document(document)
    , m_host(host)
{
}

void ModeRemoval::remove(const DataMode& mode)
{
    if (m_pending)
        return;
    if (!m_document.modeHasContent(mode)) {
        m_document.removeMode(mode);
        return;
    }
    ask(mode);
}

void ModeRemoval::ask(const DataMode& mode)
{
    // Set before the task is posted, so a second request is turned away even before the question
    // shows. It is a copy, so the caller's mode need not live until the answer.
    m_pending = mode;
    MessageRequest request;
    request.icon = QMessageBox::Warning;
    request.text = QString::fromStdString(localized("Delete “%@”?", mode.name));
    request.informativeText = QString::fromStdString(modeRemovalMessage(mode));
    // The order matters: the answer is compared with 0, the place of Delete Mode here.
    request.buttons = { { localizedText("Delete Mode"), MessageButton::Role::destructive }, { localizedText("Cancel"), MessageButton::Role::cancel } };
    QPointer<ModeRemoval> self(this);
    // Opened from a posted task, never inside the click's own handling.
    QTimer::singleShot(0, this, [self, request] {
        if (!self || !self->m_host) {
            // Left set, it would make remove() refuse every later request.
            if (self)
                self->m_pending.reset();
            return;
        }
        Dialogs::shared().showMessage(self->m_host->window(), request, [self](MessageAnswer answer) {
            if (!self || !self->m_pending)
                return;
            // Taken before reset() destroys the mode it is read from.
            const UUID modeID = self->m_pending->id;
            self->m_pending.reset();
            // The mode may have gone meanwhile (undo, the assistant): then nothing is removed.
            if (answer.button == 0 && self->m_document.modes->mode(modeID))
                self->m_document.removeMode(modeID);
        });
    });
}

} // namespace tolvo
