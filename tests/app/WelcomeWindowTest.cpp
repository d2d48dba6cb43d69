/*
 * Checks the application's shell from its rules upward: the path display, list selection and
 * window-closed decisions run as plain functions over tables of cases, then the real delegate and
 * its windows are driven by keys. The window tests share the stored list of recent projects, so
 * they clear it before building the application. Opening a project deletes the welcome window and
 * closing the last one brings up a new one, both through the event loop. The tests therefore hold
 * the window in a QPointer, spin until the change has happened and fetch the new window from the
 * delegate.
 */
#include "app/AppDelegate.h"
#include "ProjectFixtures.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "app/RecentDocuments.h"
#include "app/RecentProjectsList.h"
#include "app/WelcomeWindow.h"
#include "app/WindowClosedRule.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/FileWrapper.h"
#include "platform/document/PackageWriter.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>


using namespace tolvo;
namespace fs = std::filesystem;

namespace {

using test::writeProject;

std::vector<RecentProject> projects(std::initializer_list<const char*> paths)
{
    std::vector<RecentProject> list;
    for (const char* path : paths)
        list.push_back({ fs::path(path) });
    return list;
}

// The application as it runs, with scripted dialogs and a quit that only counts.
struct Shell {
    ScriptedDialogs dialogs;
    AppDelegate delegate;
    int quits = 0;

    // The handler stands in for a real quit, which would end the test process. It captures this,
    // so the Shell has to stay at one address while the delegate lives.
    Shell() { delegate.documentController().setQuitHandler([this] { ++quits; }); }

    // Null when the window doesn't become active in time, which the callers' ASSERT_TRUE turns
    // into an early end of the test.
    WelcomeWindow* showWelcome()
    {
        WelcomeWindow* welcome = delegate.showWelcomeWindow();
        return QTest::qWaitForWindowActive(welcome) ? welcome : nullptr;
    }
};

} // namespace

// Home is matched as a whole path component: with "/Users/me" as home, "/Users/me2/Shots" must
// stay as it is and not turn into "~2/Shots". A project in the home folder itself shows a bare
// "~", and one at the root shows "/".
TEST(RecentProject, DisplayPathShowsTheFolderWithHomeAsTilde)
{
    struct Case {
        const char* project;
        const char* shown;
    } cases[] = {
        { "/Users/me/Documents/Shots.tolvo", "~/Documents" },
        { "/Users/me/Shots.tolvo", "~" },
        { "/Volumes/Work/Shots/App.tolvo", "/Volumes/Work/Shots" },
        { "/App.tolvo", "/" },
        { "/Users/me2/Shots/App.tolvo", "/Users/me2/Shots" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentProject { c.project }.displayPath("/Users/me"), c.shown) << c.project;
    // Just the last extension is dropped, so a dot inside the project's name survives.
    EXPECT_EQ(RecentProject { "/x/My.App.tolvo" }.name(), "My.App");
}

// With nothing selected, or a selection that is no longer listed, a step down lands on the first
// project and a step up on the last. From a listed project the step stops at the ends: "/c" plus 1
// stays "/c".
TEST(RecentProject, ArrowsMoveTheSelectionWithoutWrappingAndRepairKeepsWhatIsListed)
{
    const auto three = projects({ "/a", "/b", "/c" });
    using P = std::optional<fs::path>;
    struct Case {
        P selection;
        int step;
        P moved;
    } cases[] = {
        { std::nullopt, 1, "/a" },
        { std::nullopt, -1, "/c" },
        { "/gone", 1, "/a" },
        { "/gone", -1, "/c" },
        { "/a", 1, "/b" },
        { "/c", 1, "/c" },
        { "/a", -1, "/a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveSelection(three, c.selection, c.step), c.moved);
    EXPECT_EQ(moveSelection({}, std::nullopt, 1), std::nullopt);
    // Repair keeps a listed selection, replaces an unlisted one by the first project, and clears
    // it when the list is empty.
    EXPECT_EQ(repairSelection(three, P("/b")), P("/b"));
    EXPECT_EQ(repairSelection(three, P("/gone")), P("/a"));
    EXPECT_EQ(repairSelection({}, P("/a")), std::nullopt);
}

TEST(WindowClosedRule, WelcomeComesBackOrTheApplicationQuitsOnlyWhenNothingElseIsThere)
{
    // The first flag is visibility and the second marks a main window. As the last case shows, a
    // hidden main window and a visible other one together don't keep the welcome window from
    // coming back.
    const RemainingWindow visibleMain { true, true }, hiddenMain { false, true }, visibleOther { true, false };
    struct Case {
        std::vector<RemainingWindow> windows;
        std::size_t projects;
        bool welcome;
        WindowClosedAction action;
    } cases[] = {
        { {}, 0, true, WindowClosedAction::quit },
        { {}, 0, false, WindowClosedAction::showWelcome },
        { { visibleMain }, 0, true, WindowClosedAction::nothing },
        { { hiddenMain }, 1, true, WindowClosedAction::nothing },
        { { hiddenMain, visibleOther }, 0, false, WindowClosedAction::showWelcome },
    };
    // With one project still counted, a hidden main window leads to no action. With no windows and
    // no projects the welcome flag decides, true giving quit and false showWelcome.
    for (const Case& c : cases)
        EXPECT_EQ(windowClosedAction(c.windows, c.projects, c.welcome), c.action);
}

TEST(WelcomeWindow, KeysOpenProjectsAndTheWindowMakesWayForThem)
{
    test::TemporaryDirectory temp;
    const fs::path older = writeProject(temp.path(), "Older");
    const fs::path newer = writeProject(temp.path(), "Newer");
    // The list of recent projects outlives a test in the standard defaults, so what an earlier
    // test noted is removed first.
    UserDefaults::standard().remove("recentDocuments");
    RecentDocuments::note(older);
    // No such folder was written, so the list should leave this entry out and show two projects of
    // the three noted.
    RecentDocuments::note(temp.path() / "Gone.tolvo");
    RecentDocuments::note(newer);
    Shell shell;
    ScriptedDialogs& dialogs = shell.dialogs;
    AppDelegate& delegate = shell.delegate;
    QPointer<WelcomeWindow> welcome = shell.showWelcome();
    ASSERT_TRUE(welcome);
    RecentProjectsList* list = welcome->recentList();
    ASSERT_EQ(list->projects().size(), 2u);
    EXPECT_EQ(list->projects()[0].url, newer);
    EXPECT_EQ(list->selection(), newer);
    EXPECT_EQ(list->height(), 2 * 64 + 16);
    EXPECT_FALSE(welcome->presetsButton()->isEnabled());
    EXPECT_EQ(welcome->presetsButton()->toolTip(), "Presets are coming soon");

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selection(), older);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selection(), older);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->selection(), newer);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(delegate.documentController().documents().size(), 1u);
    EXPECT_TRUE(test::spinUntil([&] { return welcome.isNull(); }));

    // Closing the last project brings the welcome window back, with the project first.
    delegate.documentController().documents()[0]->close();
    EXPECT_TRUE(test::spinUntil([&] { return delegate.welcomeWindow() != nullptr; }));
    welcome = delegate.welcomeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));
    EXPECT_EQ(welcome->recentList()->projects()[0].url, newer);

    // A double click opens the row under the pointer.
    QWidget* rows = welcome->recentList()->rowsWidget();
    QTest::mouseDClick(rows, Qt::LeftButton, {}, welcome->recentList()->rowRect(1).center());
    ASSERT_EQ(delegate.documentController().documents().size(), 1u);
    EXPECT_EQ(delegate.documentController().documents()[0]->projectName(), "Older");
    EXPECT_TRUE(test::spinUntil([&] { return welcome.isNull(); }));
    delegate.documentController().documents()[0]->close();
    EXPECT_TRUE(test::spinUntil([&] { return delegate.welcomeWindow() != nullptr; }));
    welcome = delegate.welcomeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));

    // A project folder that went bad is reported and the window stays.
    fs::remove(older / "document.json");
    welcome->recentList()->setSelection(older);
    welcome->recentList()->setFocus();
    QTest::keyClick(welcome->recentList(), Qt::Key_Return);
    ASSERT_TRUE(dialogs.hasPending());
    EXPECT_EQ(dialogs.pending().messageRequest.text, "Couldn’t Open Project");
    EXPECT_EQ(dialogs.pending().messageRequest.informativeText, "This isn’t a Tolvo project.");
    dialogs.answerMessage({ 0 });
    EXPECT_TRUE(welcome);

    // Ctrl+N makes a new project in place of the welcome window.
    QTest::keyClick(welcome, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(delegate.documentController().documents().size(), 1u);
    EXPECT_EQ(delegate.documentController().documents()[0]->projectName(), "Untitled");
    EXPECT_TRUE(test::spinUntil([&] { return welcome.isNull(); }));
    delegate.documentController().documents()[0]->close();
    EXPECT_TRUE(test::spinUntil([&] { return delegate.welcomeWindow() != nullptr; }));

    // Escape closes the welcome window, and with nothing else open the application quits.
    welcome = delegate.welcomeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));
    QTest::keyClick(welcome, Qt::Key_Escape);
    EXPECT_TRUE(test::spinUntil([&] { return shell.quits == 1; }));
}

// The whole round of a user's first project, by keys alone.
TEST(ShellFlow, NewSaveAsCloseReopenFromTheListAndQuit)
{
    test::TemporaryDirectory temp;
    UserDefaults::standard().remove("recentDocuments");
    Shell shell;
    ScriptedDialogs& dialogs = shell.dialogs;
    AppDelegate& delegate = shell.delegate;
    QPointer<WelcomeWindow> welcome = shell.showWelcome();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->recentList()->projects().empty());
    QTest::keyClick(welcome, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(delegate.documentController().documents().size(), 1u);
    QPointer<ProjectWindow> window = delegate.documentController().documents()[0];
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->document()->scenes.get()[0]->name.set("Hero");
    test::drainEvents();

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(dialogs.hasPending());
    dialogs.answerPath(QString::fromStdString((temp.path() / "First").string()));
    // The path was answered without an extension; the save is expected to add ".tolvo".
    const fs::path saved = temp.path() / "First.tolvo";
    // "[*]" is Qt's placeholder for the modified marker. windowTitle() returns it as written, and
    // isWindowModified() tells whether the marker shows.
    EXPECT_EQ(window->windowTitle(), "First[*]");
    EXPECT_FALSE(window->isWindowModified());

    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull() && delegate.welcomeWindow(); }));
    welcome = delegate.welcomeWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));
    ASSERT_EQ(welcome->recentList()->projects().size(), 1u);
    EXPECT_EQ(welcome->recentList()->projects()[0].url, saved);
    welcome->recentList()->setFocus();
    QTest::keyClick(welcome->recentList(), Qt::Key_Return);
    ASSERT_EQ(delegate.documentController().documents().size(), 1u);
    window = delegate.documentController().documents()[0];
    EXPECT_EQ(window->document()->scenes.get()[0]->name.get(), "Hero");
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(shell.quits, 1);
    // Nothing changed since the save, so quitting must not ask about unsaved changes.
    EXPECT_FALSE(dialogs.hasPending());
    // Read straight from the package, past the open window, so the name is shown to be on disk and
    // not just in the document in memory.
    EXPECT_EQ(TolvoPackage::read(FileWrapper::read(saved)).makeDocument()->scenes.get()[0]->name.get(), "Hero");
}
