#pragma once

#include <functional>

namespace tolvo {

// Calls `handler` on the main thread when the process receives SIGTERM, SIGINT or SIGHUP, so that
// the application ends through its normal quit path. Install once, on the main thread, after the
// application object exists.
void onTerminationSignal(std::function<void()> handler);

} // namespace tolvo
