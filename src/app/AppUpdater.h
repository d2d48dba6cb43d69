#pragma once

#include "platform/update/UpdateController.h"

#include <QObject>

#include <memory>

class QAction;

namespace tolvo {

// Mirrors whether a check for updates can start, and offers the "Check for Updates…" command
// that is enabled only then.
class AppUpdater : public QObject {
    Q_OBJECT

public:
    explicit AppUpdater(std::unique_ptr<UpdateController> controller = UpdateController::platform(), QObject* parent = nullptr);
    ~AppUpdater() override;

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    QAction* checkAction() const { return m_check; }

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    void refresh();

    std::unique_ptr<UpdateController> m_controller;
    bool m_canCheckForUpdates = false;
    QAction* m_check;
};

} // namespace tolvo
