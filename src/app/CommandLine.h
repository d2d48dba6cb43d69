#pragma once

#include <QStringList>

#include <filesystem>
#include <vector>

namespace tolvo {

// True when the command line asks for the assistant bridge: any argument after the program name
// that is exactly "--mcp".
bool wantsMCPBridge(int argc, const char* const* argv);

// The projects named on the command line (what the desktop passes when the user opens project
// files with the application), as absolute paths in the order given, each once. The program
// name and options (anything starting with "-") are skipped.
std::vector<std::filesystem::path> projectPaths(const QStringList& arguments);

} // namespace tolvo
