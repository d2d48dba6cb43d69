/*
 * Pictures the windows around a project: the welcome window with different numbers of recent
 * projects, the shortcuts list and two message boxes. projectsFolder redirects the standard
 * preferences and writes sample projects once, and welcome calls it before touching the recent
 * list. The message shots bring up a box over a shown window and let openedMessage hand that box
 * to the picture in place of the window.
 */
#include "Gallery.h"

#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "app/RecentDocuments.h"
#include "app/ShortcutsWindow.h"
#include "app/WelcomeWindow.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/PackageWriter.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace tolvo::uishots {

namespace {

namespace fs = std::filesystem;

// Projects and preferences of the pictures live in a folder of their own, never the user's.
const fs::path& projectsFolder()
{
    static QTemporaryDir folder;
    // Runs once, on the first call. The preferences are redirected first, so the recent list that
    // welcome changes afterwards goes into the temporary folder.
    static const fs::path path = [] {
        const fs::path root = folder.path().toStdString();
        UserDefaults::useFileForStandard(root / "defaults.ini");
        QApplication::setApplicationDisplayName("Tolvo");
        QApplication::setWindowIcon(QIcon(":/tolvo/dev.fernhollow.tolvo.svg"));
        const char* names[] = { "Launch", "Holiday Sale", "Spring Update 2.0", "Onboarding", "Widgets", "Dark Mode", "Localized Store Listing With A Long Name" };
        fs::create_directories(root / "Shots");
        for (const char* name : names) {
            const fs::path project = root / "Shots" / (std::string(name) + ".tolvo");
            MockupDocument document;
            writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), project);
        }
        return root;
    }();
    return path;
}

DocumentController& documents()
{
    // Made on first use and shared by the shots. It is not deleted, so no destructor runs at exit,
    // when the application object may be gone.
    static DocumentController* controller = new DocumentController;
    return *controller;
}

QWidget* welcome(int recents)
{
    const fs::path root = projectsFolder();
    // Without this, the projects noted for an earlier shot would add to the count.
    UserDefaults::standard().remove("recentDocuments");
    int noted = 0;
    // With `recents` at 2, the first two of the seven projects are noted and the rest passed over.
    // The iterator promises no order, so the number is fixed but not which projects they are.
    for (const auto& entry : fs::directory_iterator(root / "Shots")) {
        if (noted++ < recents)
            RecentDocuments::note(entry.path().string());
    }
    return new WelcomeWindow(documents());
}

QWidget* shortcuts(const char* query)
{
    auto* window = new ShortcutsWindow;
    window->searchField()->setText(query);
    return window;
}

} // namespace

// Looks up to 50 times with 10 ms of event loop before each look, about half a second in all,
// since a box may appear only after pending events are handled. Hidden boxes are passed over. If
// none shows up the window itself is returned, so the caller does not get null. The sidebar
// gallery calls this too, so it has to stay outside the unnamed namespace.
QWidget* openedMessage(QWidget* window)
{
    QMessageBox* box = nullptr;
    for (int attempt = 0; attempt < 50 && !box; ++attempt) {
        QTest::qWait(10);
        for (QMessageBox* candidate : window->findChildren<QMessageBox*>()) {
            if (candidate->isVisible())
                box = candidate;
        }
    }
    return box ? static_cast<QWidget*>(box) : window;
}

std::vector<Shot> shellGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "welcome-no-recents", [] { return welcome(0); }, {} });
    shots.push_back({ "welcome-one-recent", [] { return welcome(1); }, {} });
    shots.push_back({ "welcome-seven-recents", [] { return welcome(7); }, {} });
    shots.push_back({ "welcome-open-error", [] { return welcome(2); }, [](QWidget* window) {
        MessageRequest request;
        request.text = "Couldn’t Open Project";
        request.informativeText = "This isn’t a Tolvo project.";
        // The callback does nothing, as the box is pictured while still waiting for its answer.
        Dialogs::shared().showMessage(window, request, [](MessageAnswer) {});
        return openedMessage(window);
    } });
    shots.push_back({ "shortcuts-all", [] { return shortcuts(""); }, {} });
    shots.push_back({ "shortcuts-filtered", [] { return shortcuts("zoom"); }, {} });
    shots.push_back({ "shortcuts-no-results", [] { return shortcuts("xylophone"); }, {} });
    shots.push_back({ "close-prompt", [] { return static_cast<QWidget*>(documents().newDocument()); }, [](QWidget* widget) {
        auto* window = static_cast<ProjectWindow*>(widget);
        // An edit gives the close something to ask about, and the wait lets the change be handled
        // before close() is called.
        window->document()->scenes.get()[0]->name.set("Edited");
        QTest::qWait(20);
        window->close();
        QWidget* box = openedMessage(window);
        // The picture's own close afterwards need not ask again.
        window->setCloseGuard(nullptr);
        return box;
    } });
    return shots;
}

} // namespace tolvo::uishots
