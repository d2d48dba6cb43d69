#include "app/DocumentController.h"
#include "ProjectFixtures.h"
#include "app/ProjectWindow.h"
#include "app/RecentDocuments.h"
#include "app/SaveAsCheck.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/TolvoFile.h"
#include "persistence/TolvoPackage.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"
#include "ui/ScriptedDialogs.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

using namespace tolvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using test::writeProject;

std::string savedText(const fs::path& project)
{
    std::ifstream stream(project / "document.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

void rename(ProjectWindow* window, const std::string& name)
{
    window->document()->scenes.get()[0]->name.set(name);
    test::drainEvents();
}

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
    const fs::path own = writeProject(temp.path(), "Own");
    const fs::path other = writeProject(temp.path(), "Other");
    const fs::path open = writeProject(temp.path(), "Open");
    fs::create_directories(temp.path() / "Folder.tolvo");
    std::ofstream(temp.path() / "File.tolvo") << "x";
    struct Case {
        fs::path destination;
        SaveAsVerdict verdict;
    } cases[] = {
        { temp.path() / "New.tolvo", SaveAsVerdict::write },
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
    EXPECT_EQ(withProjectExtension("/x/Shot"), fs::path("/x/Shot.tolvo"));
    EXPECT_EQ(withProjectExtension("/x/Shot.tolvo"), fs::path("/x/Shot.tolvo"));
}

TEST(DocumentController, EditsAreSavedOnceTheySettleAndTheWindowShowsThemUntilThen)
{
    Fixture f;
    const fs::path path = writeProject(f.temp.path(), "Launch");
    ProjectWindow* window = f.controller.openDocument(path);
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
    const FileWrapper expected = TolvoPackage::fromDocument(*window->document()).makeFileWrapper();
    const FileWrapper::Bytes& json = *expected.child("document.json")->regularFileContents();
    EXPECT_EQ(savedText(path), std::string(json.begin(), json.end()));
    EXPECT_EQ(RecentDocuments::load().front(), fs::canonical(path).string());

    // An edit still waiting is saved when the window closes; closing never asks.
    rename(window, "Closing");
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(f.dialogs.hasPending());
    EXPECT_NE(savedText(path).find("Closing"), std::string::npos);
}

TEST(DocumentController, OneWindowPerProjectAndUntitledOnesAreNumbered)
{
    Fixture f;
    const fs::path path = writeProject(f.temp.path(), "Launch");
    ProjectWindow* window = f.controller.openDocument(path);
    EXPECT_EQ(f.controller.openDocument(f.temp.path() / "." / "Launch.tolvo/"), window);
    ProjectWindow* first = f.controller.newDocument();
    ProjectWindow* second = f.controller.newDocument();
    EXPECT_EQ(first->windowTitle(), "Untitled[*]");
    EXPECT_EQ(second->windowTitle(), "Untitled 2[*]");
    EXPECT_EQ(f.controller.documents().size(), 3u);
    f.controller.quit();
    EXPECT_EQ(f.quits, 1);
    EXPECT_TRUE(f.controller.documents().empty());
}

TEST(DocumentController, AnEditedUntitledProjectAsksOnCloseAndCancelStopsTheQuit)
{
    Fixture f;
    QPointer<ProjectWindow> window = f.controller.newDocument();
    rename(window, "Edited");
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
    EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    EXPECT_NE(savedText(f.temp.path() / "Shot.tolvo").find("Edited"), std::string::npos);
    EXPECT_TRUE(f.controller.documents().empty());
}

TEST(DocumentController, SaveAsNeverReplacesAFolderThatIsNoProject)
{
    Fixture f;
    fs::create_directories(f.temp.path() / "Photos.tolvo");
    ProjectWindow* window = f.controller.newDocument();
    f.controller.saveAs(window);
    f.dialogs.answerPath(QString::fromStdString((f.temp.path() / "Photos.tolvo").string()));
    ASSERT_TRUE(f.dialogs.hasPending());
    EXPECT_EQ(f.dialogs.pending().messageRequest.text, "“Photos.tolvo” already exists and isn’t a Tolvo project.");
    f.dialogs.answerMessage({ 0 });
    EXPECT_TRUE(fs::is_empty(f.temp.path() / "Photos.tolvo"));
    EXPECT_FALSE(window->file()->fileURL());
    delete window;
}
