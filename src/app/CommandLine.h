#pragma once

#include <filesystem>
#include <vector>

namespace tolvo {

// True when the command line asks for the assistant bridge: any argument after the program name
// that is exactly "--mcp".
bool wantsMCPBridge(int argc, const char* const* argv);

// The projects named on the command line (what the desktop passes when the user opens project
// files with the application), as absolute paths in the order given, each once. Read after the
// application object has taken out Qt's own options ("-platform offscreen", …); the program name
// and any other option (anything starting with "-") are skipped. Paths stay the bytes they were
// given, whatever their encoding.
std::vector<std::filesystem::path> projectPaths(int argc, const char* const* argv);

} // namespace tolvo
