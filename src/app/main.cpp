#include "app/CommandLine.h"
#include "app/TolvoApp.h"
#include "mcp/MCPBridge.h"

int main(int argc, char** argv)
{
    // Started by an assistant with "--mcp", the executable is the bridge to the running
    // application and never shows a window.
    if (tolvo::wantsMCPBridge(argc, argv))
        tolvo::runMCPBridge();
    return tolvo::runTolvoApp(argc, argv);
}
