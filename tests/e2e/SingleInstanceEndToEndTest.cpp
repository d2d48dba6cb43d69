#include "AppProcess.h"

#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>

using namespace tolvo;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

fs::path writeLaunchProject(const fs::path& folder, const std::string& name)
{
    MockupDocument document;
    const fs::path project = folder / (name + ".tolvo");
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), project);
    return project;
}

json openDocuments(const test::AppHome& home) { return test::callTool(home.socketPath(), "list_documents").value("documents", json::array()); }

} // namespace

TEST(SingleInstance, ASecondStartHandsItsProjectToTheRunningApplicationAndExits)
{
    test::TemporaryDirectory temp;
    test::AppHome home(temp.path());
    const fs::path project = writeLaunchProject(temp.path(), "Launch");

    test::ChildProcess first(home, {});
    ASSERT_TRUE(test::waitForSocket(home.socketPath())) << first.errorOutput();
    EXPECT_EQ(openDocuments(home).size(), 0u);

    // Qt's own options are Qt's, never a project to open.
    test::ChildProcess second(home, { "-platform", "offscreen", project.string() });
    EXPECT_EQ(second.waitForExit(), 0) << second.errorOutput();
    json documents;
    EXPECT_TRUE(test::spinUntil([&] { return (documents = openDocuments(home)).size() == 1; })) << documents.dump();
    EXPECT_EQ(first.terminate(), 0);
}

TEST(SingleInstance, TenSimultaneousStartsLeaveOneApplicationWithAllTenOpen)
{
    test::TemporaryDirectory temp;
    test::AppHome home(temp.path());
    std::vector<std::unique_ptr<test::ChildProcess>> starts;
    for (int i = 0; i < 10; ++i) {
        // One name that is not UTF-8: paths are bytes.
        const std::string name = i == 9 ? std::string("Caf\xe9") : "Project " + std::to_string(i);
        const fs::path project = writeLaunchProject(temp.path(), name);
        std::vector<std::string> arguments = { project.string() };
        if (i % 2)
            arguments.insert(arguments.begin(), { "-platform", "offscreen" });
        starts.push_back(std::make_unique<test::ChildProcess>(home, arguments));
    }
    // Nine hand over and end with 0; one runs.
    std::vector<test::ChildProcess*> running;
    test::spinUntil([&] {
        running.clear();
        for (const auto& start : starts) {
            if (!start->waitForExit(0))
                running.push_back(start.get());
        }
        return running.size() <= 1;
    }, 60000);
    ASSERT_EQ(running.size(), 1u);
    for (const auto& start : starts) {
        if (start.get() != running[0])
            EXPECT_EQ(start->waitForExit(0), 0) << start->errorOutput();
    }
    ASSERT_TRUE(test::waitForSocket(home.socketPath())) << running[0]->errorOutput();
    json documents;
    EXPECT_TRUE(test::spinUntil([&] { return (documents = openDocuments(home)).size() == 10; }, 30000)) << documents.dump();
    std::set<std::string> open;
    for (const json& document : documents)
        open.insert(document.value("path", ""));
    EXPECT_EQ(open.size(), 10u) << documents.dump();
    EXPECT_EQ(running[0]->terminate(), 0) << running[0]->errorOutput();
}
