#include "app/CommandLine.h"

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
    for (const auto& [arguments, bridge] : cases)
        EXPECT_EQ(wantsMCPBridge(static_cast<int>(arguments.size()), arguments.data()), bridge) << arguments.back();
}

TEST(CommandLine, ProjectPathsAreAbsoluteUniqueAndSkipOptions)
{
    const fs::path here = fs::current_path();
    const std::vector<fs::path> paths = projectPaths({ "tolvo", "Launch.tolvo", "-platform", "/abs/Other.tolvo/", "./Launch.tolvo", "sub/../Third.tolvo" });
    // "-platform" is Qt's and is taken out by the application object before this runs; what is
    // left of an option is skipped here all the same.
    EXPECT_EQ(paths, (std::vector<fs::path> { here / "Launch.tolvo", "/abs/Other.tolvo", here / "Third.tolvo" }));
}
