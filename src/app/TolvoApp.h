#pragma once

namespace tolvo {

// Runs the desktop application on the event loop until it quits; returns the exit status.
int runTolvoApp(int argc, char** argv);

} // namespace tolvo
