#include "dataui/AddModeAlert.h"

#include "dataui/ModeSwitching.h"
#include "model/MockupDocument.h"
#include "platform/localized/Localized.h"
#include "sidebar/SceneTreeMenus.h"
#include "ui/Dialogs.h"

#include <QWidget>

namespace tolvo {

namespace {

enum AddModeButton { addCopy, addEmpty };

} // namespace

std::string addModeAlertMessage(const MockupDocument& document)
{
    return localized("Every collection gets the mode. Empty cells show the %1$@ value until you fill them in, and scenes "
                     "keep the %1$@ layout until you customize a layer.",
        document.modes->modes.get().front().name);
}

AddModeAlert::AddModeAlert(MockupDocument& document, QWidget* host)
    : QObject(host)
    , m_document(document)
    , m_host(host)
{
}

void AddModeAlert::present()
{
    if (m_presented || !m_host)
        return;
    m_presented = true;
    ChoicePromptRequest request;
    request.title = QString::fromStdString(localized("New Mode"));
    request.message = QString::fromStdString(addModeAlertMessage(m_document));
    request.placeholder = QString::fromStdString(localized("Name, e.g. DE"));
    // A long name is cut on its button, as in the menus of modes, and said whole in its tooltip.
    const std::string active = m_document.modes->activeMode().name;
    const std::string shown = shortenedName(active);
    MessageButton copy { QString::fromStdString(localized("Copy of %@", shown)), MessageButton::Role::normal };
    if (shown != active)
        copy.tooltip = QString::fromStdString(localized("Copy of %@", active));
    request.buttons = {
        copy,
        { QString::fromStdString(localized("Empty")), MessageButton::Role::normal },
        { QString::fromStdString(localized("Cancel")), MessageButton::Role::cancel },
    };
    QPointer<AddModeAlert> self(this);
    Dialogs::shared().choicePrompt(m_host->window(), request, [self](ChoicePromptAnswer answer) {
        if (self)
            self->answered(answer.button, answer.text);
    });
}

void AddModeAlert::answered(int button, const QString& text)
{
    m_presented = false;
    if (button == addCopy)
        addAndShowMode(m_document, text.toStdString(), m_document.modes->activeModeID.get());
    else if (button == addEmpty)
        addAndShowMode(m_document, text.toStdString(), std::nullopt);
    if (onClosed)
        onClosed();
}

} // namespace tolvo
