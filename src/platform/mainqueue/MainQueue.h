#pragma once

#include <functional>

namespace tolvo {

// Runs closures on the main (GUI) thread, from any thread, in the order they were posted.
// Closures posted before the application object exists run once its event loop turns.
class MainQueue {
public:
    using Closure = std::function<void()>;

    static void post(Closure closure);
    // Runs `closure` once on the main thread, no sooner than `milliseconds` from now.
    static void postDelayed(int milliseconds, Closure closure);

    static bool isMainThread();
};

} // namespace tolvo
