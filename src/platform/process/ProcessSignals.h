#pragma once

#include <functional>

namespace tolvo {

// Calls `handler` on the main thread when the process receives SIGTERM, SIGINT or SIGHUP, so that
// the application ends through its normal quit path. Install once, on the main thread, after the
// application object exists.
void onTerminationSignal(std::function<void()> handler);

// Writing to a closed pipe or socket fails with EPIPE instead of ending the process.
void ignoreBrokenPipes();

} // namespace tolvo
