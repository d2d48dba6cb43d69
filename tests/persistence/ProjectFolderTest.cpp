#include "persistence/ProjectFolder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tolvo;
namespace fs = std::filesystem;

TEST(ProjectFolder, IsAFolderNamedForProjectsHoldingARegularDocument)
{
    test::TemporaryDirectory temp;
    const fs::path root = temp.path();
    auto folderWithDocument = [](const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "document.json") << "{}";
        return folder;
    };
    const fs::path project = folderWithDocument(root / "Launch.tolvo");
    folderWithDocument(root / "Plain");
    fs::create_directories(root / "Empty.tolvo");
    fs::create_directories(root / "Nested.tolvo" / "document.json");
    fs::create_directories(root / "Linked.tolvo");
    fs::create_symlink(project / "document.json", root / "Linked.tolvo" / "document.json");
    fs::create_directory_symlink(project, root / "Alias.tolvo");
    std::ofstream(root / "File.tolvo") << "{}";
    // A stray "document.json" in a folder above makes no project of it.
    std::ofstream(root / "document.json") << "{}";

    struct Case {
        fs::path path;
        bool isProject;
        bool isInside;
    } cases[] = {
        { project, true, true },
        { project.string() + "/", true, true },
        { project / "Assets" / "Shots", false, true },
        { project / "New Folder", false, true },
        { root / "Alias.tolvo", false, true }, // a link leads into the project
        { root / "Plain", false, false },
        { root / "Plain" / "Exports", false, false },
        { root, false, false },
        { root / "Empty.tolvo", false, false },
        { root / "Nested.tolvo", false, false },
        { root / "Linked.tolvo", false, false },
        { root / "File.tolvo", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isProjectPackage(c.path), c.isProject) << c.path;
        EXPECT_EQ(isInsideProjectPackage(c.path), c.isInside) << c.path;
    }
}
