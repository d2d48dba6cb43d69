#include "app/AppUpdater.h"

#include "platform/localized/Localized.h"

#include <QAction>

namespace tolvo {

AppUpdater::AppUpdater(std::unique_ptr<UpdateController> controller, QObject* parent)
    : QObject(parent)
    , m_controller(std::move(controller))
    , m_check(new QAction(QString::fromStdString(localized("Check for Updates…")), this))
{
    connect(m_check, &QAction::triggered, this, [this] { m_controller->checkForUpdates(); });
    m_controller->setCanCheckChanged([this] { refresh(); });
    m_canCheckForUpdates = !m_controller->canCheckForUpdates();
    refresh();
}

AppUpdater::~AppUpdater() { m_controller->setCanCheckChanged(nullptr); }

void AppUpdater::refresh()
{
    const bool canCheck = m_controller->canCheckForUpdates();
    if (canCheck == m_canCheckForUpdates)
        return;
    m_canCheckForUpdates = canCheck;
    m_check->setEnabled(canCheck);
    m_check->setToolTip(canCheck ? QString() : QString::fromStdString(localized("Tolvo is updated by your system’s package manager.")));
    emit canCheckForUpdatesChanged(canCheck);
}

} // namespace tolvo
