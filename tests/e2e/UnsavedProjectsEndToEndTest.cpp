#include "AppProcess.h"

#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

using namespace tolvo;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json onlyOpenDocument(const test::AppHome& home)
{
    json documents;
    test::spinUntil([&] { return (documents = test::callTool(home.socketPath(), "list_documents").value("documents", json::array())).size() == 1; }, 15000);
    EXPECT_EQ(documents.size(), 1u) << documents.dump();
    return documents.size() == 1 ? documents[0] : json::object();
}

} // namespace

// A project that cannot be saved where it is, and then the untitled project it comes back as:
// each is kept through a SIGTERM and comes back with its edits at the next start.
TEST(UnsavedProjects, EditsThatCannotBeSavedSurviveATerminationAndComeBackUntitled)
{
    test::TemporaryDirectory temp;
    test::AppHome home(temp.path());
    const fs::path folder = temp.path() / "Folder";
    fs::create_directories(folder);
    const fs::path project = folder / "Launch.tolvo";
    MockupDocument launch;
    writePackage(TolvoPackage::fromDocument(launch).makeFileWrapper(), project);
    const fs::path unsaved = home.root() / "data" / "dev.fernhollow.tolvo" / "Unsaved";

    {
        test::ChildProcess app(home, { project.string() });
        ASSERT_TRUE(test::waitForSocket(home.socketPath())) << app.errorOutput();
        ASSERT_EQ(onlyOpenDocument(home).value("scene_count", 0), 1);
        // The folder turns read-only (permissions bind no superuser: there it goes away instead).
        if (::geteuid() == 0)
            fs::rename(folder, temp.path() / "Moved");
        else
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        ASSERT_FALSE(test::callTool(home.socketPath(), "add_scene", { { "name", "Pricing" } }).is_null());
        EXPECT_EQ(app.terminate(), 0) << app.errorOutput();
        if (::geteuid() != 0)
            fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_TRUE(fs::is_directory(unsaved / "Launch.tolvo"));

    {
        test::ChildProcess app(home, {});
        ASSERT_TRUE(test::waitForSocket(home.socketPath())) << app.errorOutput();
        const json document = onlyOpenDocument(home);
        EXPECT_TRUE(document["path"].is_null());
        EXPECT_EQ(document.value("scene_count", 0), 2);
        // Now an untitled project: edited, then terminated.
        ASSERT_FALSE(test::callTool(home.socketPath(), "add_scene", { { "name", "Reviews" } }).is_null());
        EXPECT_EQ(app.terminate(), 0) << app.errorOutput();
    }

    test::ChildProcess app(home, {});
    ASSERT_TRUE(test::waitForSocket(home.socketPath())) << app.errorOutput();
    const json document = onlyOpenDocument(home);
    EXPECT_TRUE(document["path"].is_null());
    EXPECT_EQ(document.value("scene_count", 0), 3);
    EXPECT_EQ(app.terminate(), 0) << app.errorOutput();
    // One copy, kept in place each time.
    EXPECT_EQ(std::distance(fs::directory_iterator(unsaved), fs::directory_iterator()), 1);
}
