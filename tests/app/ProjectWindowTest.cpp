#include "app/AppDelegate.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "mcp/MCPSocketListener.h"
#include "mcp/MCPSocketPath.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/DocumentHistory.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "platform/document/UndoManager.h"
#include "support/ScopedHomeFolder.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

fs::path writeProject(const fs::path& folder, const std::string& name, const std::string& sceneName)
{
    MockupDocument document;
    document.scenes.get()[0]->name.set(sceneName);
    const fs::path path = folder / (name + ".tolvo");
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

std::string savedText(const fs::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

QMessageBox* openAlert(QWidget* window)
{
    for (QMessageBox* box : window->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

TEST(ProjectWindow, ShowingStartsLinksAndUndoAndCtrlSSavesThePackage)
{
    test::TemporaryDirectory temp;
    const fs::path path = writeProject(temp.path(), "Launch", "Hero");
    DocumentController controller;
    QPointer<ProjectWindow> window = controller.openDocument(path);
    EXPECT_EQ(window->windowTitle(), "Launch[*]");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_TRUE(window->document()->isSyncingLinks);
    ASSERT_TRUE(window->history());
    EXPECT_FALSE(openAlert(window));

    // An edit becomes an undo step of the window's undo manager.
    window->document()->scenes.get()[0]->name.set("Renamed");
    EXPECT_TRUE(test::spinUntil([&] { return window->undoManager()->canUndo(); }));

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(savedText(path).find("\"name\": \"Renamed\""), std::string::npos);

    window->undoManager()->undo();
    test::drainEvents();
    EXPECT_EQ(window->document()->scenes.get()[0]->name.get(), "Hero");
    EXPECT_FALSE(window->save());
    EXPECT_NE(savedText(path).find("\"name\": \"Hero\""), std::string::npos);

    window->close();
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
}

TEST(ProjectWindow, ADamagedProjectOpensAsANewOneWithItsErrorAndIsNotSavedOver)
{
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Broken.tolvo";
    fs::create_directories(path);
    std::ofstream(path / "document.json") << R"({"formatVersion": 3, "scenes": 7})";

    QPointer<ProjectWindow> window = ProjectWindow::open(path);
    window->show();
    QMessageBox* alert = nullptr;
    EXPECT_TRUE(test::spinUntil([&] { return (alert = openAlert(window)) != nullptr; }));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "This project couldn’t be read");
    EXPECT_EQ(alert->informativeText().toStdString(), *window->file()->loadError());
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttonRole(alert->buttons().front()), QMessageBox::RejectRole);
    EXPECT_EQ(window->document()->scenes.get().size(), 1u);

    const std::optional<std::string> error = window->save();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("Save As"), std::string::npos);
    EXPECT_NE(savedText(path).find("\"scenes\": 7"), std::string::npos);
    delete window.data();
}

TEST(AppDelegate, OpensEachProjectOnceAndSkipsWhatCannotBeRead)
{
    test::TemporaryDirectory temp;
    const fs::path launch = writeProject(temp.path(), "Launch", "Hero");
    const fs::path other = writeProject(temp.path(), "Other", "Second");
    fs::create_directories(temp.path() / "NotAProject.tolvo");

    AppDelegate delegate;
    const std::vector<ProjectWindow*> first = delegate.openProjects({ launch, temp.path() / "NotAProject.tolvo", temp.path() / "Missing.tolvo", other });
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->windowTitle(), "Launch[*]");
    EXPECT_EQ(first[1]->windowTitle(), "Other[*]");
    const std::vector<ProjectWindow*> again = delegate.openProjects({ temp.path() / "." / "Launch.tolvo" });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], first[0]);

    for (QWidget* box : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(box))
            box->close();
    }
    for (ProjectWindow* window : first)
        delete window;
}

TEST(AppDelegate, StartsTheListenerAtLaunchAndRemovesItsSocketAtTermination)
{
    test::TemporaryDirectory temp;
    const test::ScopedDataFolder data(temp.path() / "data");
    AppDelegate delegate;
    EXPECT_FALSE(delegate.mcpListener().isListening());
    delegate.applicationDidFinishLaunching();
    EXPECT_TRUE(delegate.mcpListener().isListening());
    EXPECT_TRUE(fs::is_socket(mcpSocketPath()));
    delegate.applicationWillTerminate();
    EXPECT_FALSE(fs::exists(mcpSocketPath()));
}
