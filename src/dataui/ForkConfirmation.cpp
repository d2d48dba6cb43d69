/*
 * Puts a document's pending customize request to the user as an alert and carries out the answer.
 * A model binding watches the request and queues present(), which builds the alert from the three
 * text functions; the alert's callback leads to answered(), which confirms or drops the request.
 * The id in m_presented ties an alert to its request and keeps a second alert from opening over
 * the first. An answer counts only if the pending request still has the id that was asked about.
 */
#include "dataui/ForkConfirmation.h"

#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/localized/Localized.h"
#include "platform/mainqueue/MainQueue.h"
#include "sidebar/SceneTreeMenus.h"
#include "ui/Dialogs.h"
#include "ui/ModelBinding.h"

#include <QWidget>

namespace tolvo {

std::string forkConfirmationTitle(const MockupDocument& document)
{
    const std::optional<ForkRequest>& request = document.pendingFork.get();
    if (!request)
        return {};
    const auto scene = document.scene(request->sceneID);
    if (!scene)
        return {};
    const std::string mode = shortenedName(document.modes->activeMode().name);
    // A single layer is named, its custom name going before its display name. If the scene no
    // longer holds that layer, the title falls through to the counted form with a count of 1.
    if (request->layerIDs.size() == 1) {
        if (const auto layer = scene->findLayer(request->layerIDs.front())) {
            const LayerModel& model = layer->model();
            const std::string name = model.customName.get().value_or(model.displayName());
            return localized("Customize “%@” for %@?", name, mode);
        }
    }
    return localized("Customize ^[%lld layer](inflect: true) for %@?", ShownCount(request->layerIDs.size()), mode);
}

std::string forkConfirmationMessage(const MockupDocument& document)
{
    // The message says the active mode's whole name once; its second mention is the short form.
    const std::string active = document.modes->activeMode().name;
    // The placeholders are numbered because the text uses the arguments out of order: the active
    // mode's full name, then its short form (%3), then the name of the first mode in the list
    // (%2).
    return localized("Changes you make in %1$@ stay in %3$@, and changes to the %2$@ layout won’t reach it anymore. "
                     "You can reset it from the layers list any time.",
        active, document.modes->modes.get().front().name, shortenedName(active));
}

std::string forkConfirmationButtonTitle(const MockupDocument& document)
{
    return localized("Customize for %@", shortenedName(document.modes->activeMode().name));
}

ForkConfirmation::ForkConfirmation(std::shared_ptr<MockupDocument> document, QWidget* window)
    : QObject(window)
    , m_document(std::move(document))
    , m_window(window)
{
    ModelBinding::bind(this, [this] {
        // The alert opens on a later turn, never while the change that set the request runs.
        if (!m_document->pendingFork.get())
            return;
        // The window owns this object and may be destroyed before the queued turn runs; the
        // pointer is null by then and the turn does nothing.
        QPointer<ForkConfirmation> self(this);
        MainQueue::post([self] {
            if (self)
                self->present();
        });
    });
}

void ForkConfirmation::present()
{
    const std::optional<ForkRequest>& request = m_document->pendingFork.peek();
    // By the time a queued turn runs, the request may be gone or an alert may already be up, so
    // both are checked again here.
    if (!request || m_presented || !m_window)
        return;
    m_presented = request->id;
    MessageRequest message;
    message.icon = QMessageBox::Information;
    message.text = QString::fromStdString(forkConfirmationTitle(*m_document));
    message.informativeText = QString::fromStdString(forkConfirmationMessage(*m_document));
    // The order matters: answered() takes index 0 as the confirmation and every other index as a
    // cancel.
    message.buttons = {
        { QString::fromStdString(forkConfirmationButtonTitle(*m_document)), MessageButton::Role::normal },
        { QString::fromStdString(localized("Cancel")), MessageButton::Role::cancel },
    };
    message.offersSuppression = true;
    message.suppressionChecked = m_suppresses;
    QPointer<ForkConfirmation> self(this);
    // The id is copied because `request` refers to the document's own optional, which can change
    // while the alert is open.
    const UUID requestID = request->id;
    Dialogs::shared().showMessage(m_window, message, [self, requestID](MessageAnswer answer) {
        if (self)
            self->answered(requestID, answer.button, answer.suppress);
    });
}

void ForkConfirmation::answered(const UUID& requestID, int button, bool suppress)
{
    // Cleared before anything else, since present() refuses to open an alert while this is set.
    m_presented.reset();
    // The tick is remembered even after a cancel, but the stored default that skips the question
    // is written only on a confirmation.
    m_suppresses = suppress;
    const std::optional<ForkRequest>& pending = m_document->pendingFork.peek();
    // An answer about a request that has gone meanwhile changes nothing.
    if (pending && pending->id == requestID) {
        if (button == 0) {
            if (suppress)
                UserDefaults::standard().setBool(DefaultsKey::skipsForkConfirmation, true);
            m_document->confirmPendingFork();
        } else {
            m_document->pendingFork.set(std::nullopt);
        }
    }
    // A newer request that came while the alert was up is asked about next.
    if (m_document->pendingFork.peek()) {
        QPointer<ForkConfirmation> self(this);
        MainQueue::post([self] {
            if (self)
                self->present();
        });
    }
}

} // namespace tolvo
