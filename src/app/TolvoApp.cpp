#include "app/TolvoApp.h"

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DocumentController.h"
#include "app/InstanceChannel.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/process/ProcessSignals.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

namespace tolvo {

int runTolvoApp(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::vector<std::filesystem::path> paths = projectPaths(arguments);
    // One application per user: a running one takes the projects (or just comes forward).
    const std::string instanceSocket = InstanceChannel::defaultSocketPath();
    if (InstanceChannel::handOver(instanceSocket, paths))
        return 0;

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo");
    QApplication::setApplicationDisplayName("Tolvo");
    QGuiApplication::setDesktopFileName("dev.fernhollow.tolvo");
    QApplication::setWindowIcon(QIcon(":/tolvo/dev.fernhollow.tolvo.svg"));
    // Which windows stay open is the application delegate's decision, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    UserDefaults::standard().registerDefaults({ { DefaultsKey::showAppCentricOpenPanelInsteadOfUntitledFile, false } });

    ignoreBrokenPipes();
    AppDelegate delegate;
    // A terminated application (a signal, the session ending) saves every project with a file
    // and ends through its quit path, so its socket goes with it.
    onTerminationSignal([&delegate] { delegate.documentController().saveAllAndQuit(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&delegate](QSessionManager&) { delegate.documentController().saveAllAndQuit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunching();

    InstanceChannel instance([&delegate](const std::vector<std::filesystem::path>& handed) {
        if (handed.empty() || delegate.openProjects(handed).empty())
            delegate.reopen();
    });
    instance.listen(instanceSocket);

    if (delegate.openProjects(paths).empty())
        delegate.showWelcomeWindow();
    return app.exec();
}

} // namespace tolvo
