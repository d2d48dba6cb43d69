/*
 * Exercises the life of a project on disk and in its window: opening, autosave, Save As, closing,
 * quitting, and the copies kept for the next launch. Most tests build a Fixture, edit the document
 * through rename, and then either advance a manual clock or close or quit. Questions wait in
 * ScriptedDialogs until the test answers them by button index or path. Results are read back from
 * document.json, the window title and the count of quits. The first two tests need no window, as
 * they put tables of cases through the recent list and the Save As check.
 */
#include "app/DocumentController.h"
#include "ProjectFixtures.h"
#include "app/ProjectWindow.h"
#include "app/RecentDocuments.h"
#include "app/SaveAsCheck.h"
#include "app/UnsavedProjects.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/PackageWriter.h"
#include "support/ScopedHomeFolder.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace tolvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test::writeProject;

// Reads the whole file as bytes. A missing file gives an empty string and no error, so a check
// that some text is present fails as it should, while a check that text is absent would also pass
// with no file at all.
std::string savedText(const fs::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// Edits the model directly, without any field of the window. The events are drained so that work
// the change has queued is done before the test reads the window's state or moves the clock.
void rename(ProjectWindow* window, const std::string& name)
{
    window->document()->scenes.get()[0]->name.set(name);
    test::drainEvents();
}

// The order of the members matters: the controller is built from the clock, and members go in
// reverse order, so the controller is destroyed before the dialogs, the clock and the folder. The
// quit handler counts and does not end the test process. It captures this, so a Fixture has to
// stay where it was built.
struct Fixture {
    test::TemporaryDirectory temp;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScriptedDialogs dialogs;
    DocumentController controller { clock };
    int quits = 0;
    Fixture()
    {
        controller.setQuitHandler([this] { ++quits; });
    }
};

} // namespace

TEST(RecentDocuments, NewestFirstEachOnceAtMostTen)
{
    using List = std::vector<std::string>;
    // The third case shows that a path already listed moves to the front and is not doubled: "/b"
    // noted in a, b, c gives b, a, c. In the last case ten entries and a new one would make
    // eleven, so "/10" at the old end drops out.
    struct Case {
        List before;
        std::string path;
        List after;
    } cases[] = {
        { {}, "/a", { "/a" } },
        { { "/a", "/b" }, "/c", { "/c", "/a", "/b" } },
        { { "/a", "/b", "/c" }, "/b", { "/b", "/a", "/c" } },
        { { "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10" }, "/new", { "/new", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentDocuments::noting(c.before, c.path), c.after) << c.path;
}

TEST(SaveAsCheck, RefusesWhatASaveWouldDestroy)
{
    test::TemporaryDirectory temp;
    // The project being saved lives at "Own", "Open" plays a project shown in another window, and
    // "Other" is a project on disk that no window shows.
    const fs::path own = writeProject(temp.path(), "Own");
    const fs::path other = writeProject(temp.path(), "Other");
    const fs::path open = writeProject(temp.path(), "Open");
    fs::create_directories(temp.path() / "Folder.tolvo");
    std::ofstream(temp.path() / "File.tolvo") << "x";
    // A stray "document.json" makes no project of the folders that hold it.
    std::ofstream(temp.path() / "document.json") << "{}";
    fs::create_directories(temp.path() / "Plain");
    std::ofstream(temp.path() / "Plain" / "document.json") << "{}";
    // The order of the checks shows in these rows. "Open" is an existing project just like
    // "Other", yet it gets openElsewhere and no offer to replace it. The two "Inner.tolvo" paths
    // are refused because of a project above them, directly or further up, and being inside the
    // project's own folder is no exception.
    struct Case {
        fs::path destination;
        SaveAsVerdict verdict;
    } cases[] = {
        { temp.path() / "New.tolvo", SaveAsVerdict::write },
        { temp.path() / "Plain" / "New.tolvo", SaveAsVerdict::write },
        { own, SaveAsVerdict::write },
        { other, SaveAsVerdict::askToReplace },
        { temp.path() / "Folder.tolvo", SaveAsVerdict::notAProject },
        { temp.path() / "File.tolvo", SaveAsVerdict::notAProject },
        { open, SaveAsVerdict::openElsewhere },
        { other / "Inner.tolvo", SaveAsVerdict::insideProject },
        { own / "images" / "Inner.tolvo", SaveAsVerdict::insideProject },
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkSaveAsDestination(c.destination, &own, { open }), c.verdict) << c.destination;
    // The extension is added when it is missing and never twice, so a name that already went
    // through comes out unchanged.
    EXPECT_EQ(withProjectExtension("/x/Shot"), fs::path("/x/Shot.tolvo"));
    EXPECT_EQ(withProjectExtension("/x/Shot.tolvo"), fs::path("/x/Shot.tolvo"));
}

TEST(DocumentController, EditsAreSavedOnceTheySettleAndTheWindowShowsThemUntilThen)
{
    // The manual clock makes the delay exact. "First" comes at 0 ms and "Settled" at 1500 ms,
    // which starts the wait again. At 3400 ms nothing is written, though a wait counted from the
    // first edit would have ended at 2000 ms. At 3500 ms, 2000 ms after the last edit, the save
    // runs.
    Fixture f;
    const fs::path path = writeProject(f.temp.path(), "Launch");
    ProjectWindow* window = f.controller.openDocument(path);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was set,
    // whether or not the window is modified, so the state itself is checked by isWindowModified().
    EXPECT_EQ(window->windowTitle(), "Launch[*]");
    EXPECT_FALSE(window->isWindowModified());

    rename(window, "First");
    f.clock->advance(1500ms);
    rename(window, "Settled");
    EXPECT_TRUE(window->isWindowModified());
    f.clock->advance(1900ms);
    EXPECT_EQ(savedText(path).find("Settled"), std::string::npos);
    f.clock->advance(100ms);
    EXPECT_FALSE(window->isWindowModified());
    // The document in memory is serialised again and compared with the file byte for byte, so this
    // also relies on equal documents giving equal bytes.
    const FileWrapper expected = TolvoPackage::fromDocument(*window->document()).makeFileWrapper();
    const FileWrapper::Bytes& json = *expected.child("document.json")->regularFileContents();
    EXPECT_EQ(savedText(path), std::string(json.begin(), json.end()));
    // The recent list holds the resolved path. The temporary folder may be reached through a
    // symbolic link, so the plain path could differ from the entry.
    EXPECT_EQ(RecentDocuments::load().front(), fs::canonical(path));

    // An edit still waiting is saved when the window closes; closing never asks.
    rename(window, "Closing");
    // The clock stands still after the edit, so the write has to come from close() itself and not
    // from the autosave.
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(f.dialogs.hasPending());
    EXPECT_NE(savedText(path).find("Closing"), std::string::npos);
}

TEST(DocumentController, OneWindowPerProjectAndUntitledOnesAreNumbered)
{
    Fixture f;
    const fs::path path = writeProject(f.temp.path(), "Launch");
    ProjectWindow* window = f.controller.openDocument(path);
    // The same folder spelled with "/./" and a trailing slash has to lead to the window already
    // open. Comparing the paths as plain strings would open a second one.
    EXPECT_EQ(f.controller.openDocument(f.temp.path() / "." / "Launch.tolvo/"), window);
    ProjectWindow* first = f.controller.newDocument();
    ProjectWindow* second = f.controller.newDocument();
    EXPECT_EQ(first->windowTitle(), "Untitled[*]");
    EXPECT_EQ(second->windowTitle(), "Untitled 2[*]");
    // Three documents: "Launch" once, though it was opened twice, and the two untitled ones.
    EXPECT_EQ(f.controller.documents().size(), 3u);
    // Nothing here has been edited, so the quit has no question to wait for and the handler has
    // run by the time quit() returns.
    f.controller.quit();
    EXPECT_EQ(f.quits, 1);
    EXPECT_TRUE(f.controller.documents().empty());
}

TEST(DocumentController, AnEditedUntitledProjectAsksOnCloseAndCancelStopsTheQuit)
{
    Fixture f;
    // QPointer turns null when the window is deleted, which is how the end of this test can tell
    // that the window is really gone.
    QPointer<ProjectWindow> window = f.controller.newDocument();
    rename(window, "Edited");
    // quit() returns with the question still pending, and the quit goes on or stops with the
    // answer. Answer 2 is Cancel, the index of its button in the request.
    f.controller.quit();
    ASSERT_TRUE(f.dialogs.hasPending());
    const MessageRequest& request = f.dialogs.pending().messageRequest;
    EXPECT_EQ(request.text, "Do you want to save the changes to “Untitled”?");
    ASSERT_EQ(request.buttons.size(), 3u);
    EXPECT_EQ(request.buttons[0].title, "Save");
    EXPECT_EQ(request.buttons[1].title, "Don’t Save");
    EXPECT_EQ(request.buttons[2].title, "Cancel");
    f.dialogs.answerMessage({ 2 });
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(f.quits, 0);

    // Save: the project goes where the user says, with its extension, and the window closes.
    window->close();
    f.dialogs.answerMessage({ 0 });
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().kind, ScriptedDialogs::Kind::saveFile);
    f.dialogs.answerPath(QString::fromStdString((f.temp.path() / "Shot").string()));
    // The window is deleted through the event loop some time after the answer, so the test spins
    // until the pointer is null and does not check it at once.
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    EXPECT_NE(savedText(f.temp.path() / "Shot.tolvo").find("Edited"), std::string::npos);
    EXPECT_TRUE(f.controller.documents().empty());
}

TEST(DocumentController, SaveAsNeverReplacesAFolderThatIsNoProject)
{
    Fixture f;
    // The folder has a project's extension and no content, so the name alone must not make it
    // replaceable.
    fs::create_directories(f.temp.path() / "Photos.tolvo");
    ProjectWindow* window = f.controller.newDocument();
    f.controller.saveAs(window);
    f.dialogs.answerPath(QString::fromStdString((f.temp.path() / "Photos.tolvo").string()));
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.text, "“Photos.tolvo” already exists and isn’t a Tolvo project.");
    f.dialogs.answerMessage({ 0 });
    // The refusal has to leave both sides as they were: nothing is written into the folder, and
    // the project still has no file.
    EXPECT_TRUE(fs::is_empty(f.temp.path() / "Photos.tolvo"));
    EXPECT_FALSE(window->file()->fileURL());
    delete window;
}

TEST(DocumentController, AFailingSaveIsToldOncePerReasonAndClosingAsksWhatToDo)
{
    Fixture f;
    fs::create_directories(f.temp.path() / "Folder");
    const fs::path path = writeProject(f.temp.path() / "Folder", "Launch");
    // The folder is renamed and not deleted, so that moving it back later makes the same project
    // savable again.
    QPointer<ProjectWindow> window = f.controller.openDocument(path);
    // The folder goes away under the open project: every save fails for that one reason.
    fs::rename(f.temp.path() / "Folder", f.temp.path() / "Moved");
    // Both edits run into a failing autosave with the same reason. Below, a single answer leaves
    // no dialog pending, which shows that the second failure was not told again.
    for (const char* name : { "First", "Second" }) {
        rename(window, name);
        f.clock->advance(ProjectWindow::autosaveDelay);
    }
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.text, "The project “Launch” couldn’t be saved.");
    EXPECT_EQ(f.dialogs.pending().messageRequest.informativeText, "The folder “Folder” is no longer there.");
    f.dialogs.answerMessage({ 0 });
    EXPECT_FALSE(f.dialogs.hasPending());
    // The title carries the failure after the message is dismissed, and the window still counts as
    // modified because the edits exist in memory alone.
    EXPECT_EQ(window->windowTitle(), "Launch[*] — Not Saved");
    EXPECT_TRUE(window->isWindowModified());

    // Told again only after a save succeeded in between.
    fs::rename(f.temp.path() / "Moved", f.temp.path() / "Folder");
    // Moving the folder back saves nothing by itself. It takes a new edit and its delay to save
    // again, which clears the title and lets the next failure be told.
    rename(window, "Saved");
    f.clock->advance(ProjectWindow::autosaveDelay);
    EXPECT_EQ(window->windowTitle(), "Launch[*]");
    fs::rename(f.temp.path() / "Folder", f.temp.path() / "Moved");
    rename(window, "Third");
    f.clock->advance(ProjectWindow::autosaveDelay);
    ASSERT_TRUE(f.dialogs.hasPending());
    f.dialogs.answerMessage({ 0 });

    // Quitting asks, with the reason; Cancel keeps the window and stops the quit.
    f.controller.quit();
    ASSERT_TRUE(f.dialogs.hasPending());
    const MessageRequest request = f.dialogs.pending().messageRequest;
    EXPECT_EQ(request.text, "The project “Launch” couldn’t be saved.");
    EXPECT_EQ(request.informativeText, "The folder “Folder” is no longer there.");
    ASSERT_EQ(request.buttons.size(), 3u);
    EXPECT_EQ(request.buttons[0].title, "Save As…");
    EXPECT_EQ(request.buttons[1].title, "Don’t Save");
    EXPECT_EQ(request.buttons[1].role, MessageButton::Role::destructive);
    EXPECT_EQ(request.buttons[2].title, "Cancel");
    f.dialogs.answerMessage({ 2 });
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(f.quits, 0);

    // Save As… keeps the edits elsewhere, and the quit goes on.
    f.controller.quit();
    f.dialogs.answerMessage({ 0 });
    ASSERT_EQ(f.dialogs.pending().kind, ScriptedDialogs::Kind::saveFile);
    f.dialogs.answerPath(QString::fromStdString((f.temp.path() / "Rescued").string()));
    // The quit handler runs after the rescue has been saved. The quit cancelled before did not
    // count, so the total is 1 and not 2.
    EXPECT_TRUE(test::spinUntil([&] { return f.quits == 1; }));
    EXPECT_TRUE(window.isNull());
    // "Third" never reached the old folder, so finding it here proves that the project in memory
    // was written and not a copy of the last good save.
    EXPECT_NE(savedText(f.temp.path() / "Rescued.tolvo").find("Third"), std::string::npos);
}

TEST(DocumentController, DontSaveClosesAProjectWhoseSaveFails)
{
    Fixture f;
    fs::create_directories(f.temp.path() / "Folder");
    QPointer<ProjectWindow> window = f.controller.openDocument(writeProject(f.temp.path() / "Folder", "Launch"));
    fs::remove_all(f.temp.path() / "Folder");
    rename(window, "Lost");
    window->close();
    ASSERT_TRUE(f.dialogs.hasPending());
    // Answer 1 is Don’t Save. The window has to go although the edit is in no file, or a project
    // whose folder is gone could not be closed without saving it elsewhere.
    f.dialogs.answerMessage({ 1 });
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(f.controller.documents().empty());
}

TEST(DocumentController, ProjectsThatCannotBeSavedWaitForTheNextLaunch)
{
    // This folder and the data folder outlive the inner block. The block plays the first launch
    // and the second Fixture the next one, which has to find the copies that the first left
    // behind.
    test::TemporaryDirectory temp;
    // Kept copies of this process only: the suite's other run may be doing the same next door.
    const test::ScopedDataFolder data(temp.path() / "data");
    fs::create_directories(temp.path() / "Folder");
    {
        // Ended from outside: an edited untitled project, and one whose folder went away.
        Fixture f;
        // The smart pointers own the windows until the loop below releases them. From then on a
        // closed window deletes itself, so an owner left in place would delete it a second time.
        std::unique_ptr<ProjectWindow> untitled(f.controller.newDocument());
        rename(untitled.get(), "Kept untitled");
        std::unique_ptr<ProjectWindow> failing(f.controller.openDocument(writeProject(temp.path() / "Folder", "Launch")));
        fs::remove_all(temp.path() / "Folder");
        rename(failing.get(), "Kept failing");
        // A new project without edits has nothing to lose, so three windows are open but two
        // copies are expected below.
        std::unique_ptr<ProjectWindow> untouched(f.controller.newDocument());
        f.controller.saveAllAndQuit();
        EXPECT_EQ(f.quits, 1);
        // Qt's quit then closes the windows: nothing asks, nothing kept goes.
        for (ProjectWindow* window : { untitled.release(), failing.release(), untouched.release() })
            EXPECT_TRUE(window->close());
        EXPECT_FALSE(f.dialogs.hasPending());
        test::drainEvents();
    }
    const std::vector<fs::path> kept = UnsavedProjects::list();
    ASSERT_EQ(kept.size(), 2u);

    // The next launch: both come back untitled, holding their edits, and still edited.
    Fixture f;
    std::vector<ProjectWindow*> windows = f.controller.reopenUnsavedProjects();
    ASSERT_EQ(windows.size(), 2u);
    // The windows are looked up by name, so the order in which the copies are listed does not
    // matter. "Launch" keeps its name though it has lost its file.
    std::map<std::string, QPointer<ProjectWindow>> byName;
    for (ProjectWindow* window : windows) {
        EXPECT_FALSE(window->file()->fileURL());
        EXPECT_TRUE(window->isEdited());
        byName[window->projectName()] = window;
    }
    // Looking up a name that is missing adds a null pointer to the map, so a project that did not
    // come back ends the test here and not in a crash further on.
    ASSERT_TRUE(byName["Untitled"] && byName["Launch"]);
    EXPECT_EQ(byName["Untitled"]->document()->scenes.get()[0]->name.get(), "Kept untitled");
    EXPECT_EQ(byName["Launch"]->document()->scenes.get()[0]->name.get(), "Kept failing");

    // Saved elsewhere, or closed with Don't Save: the kept copy goes.
    f.controller.saveAs(byName["Launch"]);
    f.dialogs.answerPath(QString::fromStdString((f.temp.path() / "Launch").string()));
    EXPECT_NE(savedText(f.temp.path() / "Launch.tolvo").find("Kept failing"), std::string::npos);
    EXPECT_EQ(UnsavedProjects::list().size(), 1u);
    // Closing asks because the project is untitled and edited. Don’t Save removes its copy, so the
    // list goes from one entry to none.
    byName["Untitled"]->close();
    f.dialogs.answerMessage({ 1 });
    EXPECT_TRUE(test::spinUntil([&] { return byName["Untitled"].isNull(); }));
    EXPECT_TRUE(UnsavedProjects::list().empty());
    // Save As leaves the window open, so it is deleted here while its controller still exists.
    delete byName["Launch"].data();
}
