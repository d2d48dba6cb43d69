#include "app/TolvoApp.h"

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "platform/localized/Localized.h"
#include "platform/process/ProcessSignals.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

namespace tolvo {

int runTolvoApp(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("dev.fernhollow");
    QCoreApplication::setApplicationName("tolvo");
    QApplication::setApplicationDisplayName("Tolvo");
    QApplication::setStyle("Fusion");

    ignoreBrokenPipes();
    AppDelegate delegate;
    // A terminated application still ends through its quit path, so its socket goes with it.
    onTerminationSignal([] { QCoreApplication::quit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });
    delegate.applicationDidFinishLaunching();

    // Until the welcome window exists, a plain window stands in for it when no project is given.
    std::unique_ptr<QMainWindow> standIn;
    if (delegate.openProjects(projectPaths(QCoreApplication::arguments())).empty()) {
        standIn = std::make_unique<QMainWindow>();
        standIn->setWindowTitle("Tolvo");
        auto* placeholder = new QLabel(QString::fromStdString(localized("Tolvo — the editor is on its way.")));
        placeholder->setAlignment(Qt::AlignCenter);
        standIn->setCentralWidget(placeholder);
        standIn->resize(1100, 720);
        standIn->show();
    }
    return app.exec();
}

} // namespace tolvo
