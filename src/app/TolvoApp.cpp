#include "app/TolvoApp.h"

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DocumentController.h"
#include "app/InstanceChannel.h"
#include "app/InstanceLock.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/process/ApplicationVersion.h"
#include "platform/process/ProcessSignals.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>

namespace tolvo {

int runTolvoApp(int argc, char** argv)
{
    // The application object takes Qt's own options ("-platform offscreen", …) out of the
    // arguments; what is left names projects.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo");
    QCoreApplication::setApplicationVersion(QString::fromStdString(applicationVersion()));
    QApplication::setApplicationDisplayName("Tolvo");
    QGuiApplication::setDesktopFileName("dev.fernhollow.tolvo");
    const std::vector<std::filesystem::path> paths = projectPaths(argc, argv);

    // One application per user, decided once: the start that holds the lock runs; any other
    // hands its projects to it (or just brings it forward) and ends.
    const std::filesystem::path instanceFolder = InstanceChannel::defaultFolder();
    InstanceLock instanceLock;
    switch (claimOrHandOver(instanceLock, instanceFolder, paths)) {
    case InstanceRole::primary:
        break;
    case InstanceRole::handedOver:
        return 0;
    case InstanceRole::unreachable:
        std::fputs("Tolvo is already running but doesn't answer.\n", stderr);
        return 1;
    }

    QApplication::setWindowIcon(QIcon(":/tolvo/dev.fernhollow.tolvo.svg"));
    // Which windows stay open is the application delegate's decision, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    UserDefaults::standard().registerDefaults({ { DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile, false } });

    ignoreBrokenPipes();
    AppDelegate delegate;
    InstanceChannel instance([&delegate](const std::vector<std::filesystem::path>& handed) {
        if (handed.empty() || delegate.openProjects(handed).empty())
            delegate.reopen();
    });
    instance.listen(InstanceChannel::socketPath(instanceFolder).string());

    // A terminated application (a signal, the session ending) saves every project it can, keeps
    // the others for the next launch, and ends through its quit path, so its sockets go with it.
    onTerminationSignal([&delegate] { delegate.documentController().saveAllAndQuit(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&delegate](QSessionManager&) { delegate.documentController().saveAllAndQuit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunching();

    // Projects a terminated run could not save come back first, holding their edits.
    const bool recovered = !delegate.documentController().reopenUnsavedProjects().empty();
    if (delegate.openProjects(paths).empty() && !recovered)
        delegate.showWelcomeWindow();
    return app.exec();
}

} // namespace tolvo
