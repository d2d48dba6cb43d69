/*
 * Checks how the program's arguments and remembered documents are read: whether the bridge is
 * wanted, which project paths are named, and which recent paths come back from the user defaults.
 * Paths holding bytes that are not UTF-8 have to survive both routes unchanged.
 */
#include "app/CommandLine.h"
#include "app/RecentDocuments.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tolvo;
namespace fs = std::filesystem;

TEST(CommandLine, OnlyAnExactMcpArgumentSelectsTheBridge)
{
    const std::vector<std::pair<std::vector<const char*>, bool>> cases = {
        { { "tolvo" }, false },
        { { "tolvo", "--mcp" }, true },
        { { "tolvo", "project.tolvo", "--mcp" }, true },
        { { "tolvo", "--mcp-server" }, false },
        { { "tolvo", "--MCP" }, false },
        { { "--mcp" }, false }, // the program name is not an argument
    };
    // These arrays lack the closing null of a real argv, so the count is the only bound.
    for (const auto& [arguments, bridge] : cases)
        EXPECT_EQ(wantsMCPBridge(static_cast<int>(arguments.size()), arguments.data()), bridge) << arguments.back();
}

TEST(CommandLine, ProjectPathsAreAbsoluteUniqueAndKeepTheirBytes)
{
    const fs::path here = fs::current_path();
    const char* arguments[] = { "tolvo", "Launch.tolvo", "--verbose", "/abs/Other.tolvo/", "./Launch.tolvo", "sub/../Third.tolvo", "",
        "Caf\xe9.tolvo" };
    const std::vector<fs::path> paths = projectPaths(std::size(arguments), arguments);
    // Seven arguments give four paths: the option and the empty string are dropped, and
    // "./Launch.tolvo" repeats the first.
    EXPECT_EQ(paths, (std::vector<fs::path> { here / "Launch.tolvo", "/abs/Other.tolvo", here / "Third.tolvo", here / "Caf\xe9.tolvo" }));
}

TEST(RecentDocuments, KeepEveryPathByteForByte)
{
    UserDefaults::standard().remove("recentDocuments");
    const fs::path plain = "/p/Caf\xc3\xa9 & 100%.tolvo";
    const fs::path latin1 = "/p/Caf\xe9 100%.tolvo";
    RecentDocuments::note(plain);
    RecentDocuments::note(latin1);
    // The path noted last is listed first.
    EXPECT_EQ(RecentDocuments::load(), (std::vector<fs::path> { latin1, plain }));
    // UTF-8 paths are kept as they are, as before.
    EXPECT_EQ(RecentDocuments::storedForm(plain), plain.native());
    // A stored path that is not absolute is refused.
    EXPECT_EQ(RecentDocuments::fromStoredForm("relative.tolvo"), std::nullopt);
    UserDefaults::standard().remove("recentDocuments");
}
