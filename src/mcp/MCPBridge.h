#pragma once

namespace tolvo {

// The "--mcp" mode of the executable: relays standard input to the running application's
// assistant socket and the socket to standard output, byte for byte, starting the application
// in the background when none listens. Never returns: ends the process with status 0, or 1
// after a message on standard error.
[[noreturn]] void runMCPBridge();

// One attempt to connect to the application's socket: the descriptor, or -1.
int connectToMCPSocket();

// Connects, starting the application and retrying for about 15 seconds when none answers:
// the descriptor, or -1.
int connectLaunchingApp();

} // namespace tolvo
