#pragma once

// Backend-internal: included only by the .cpp files of this folder.

#include <QTimer>
#include <memory>
#include <vector>

namespace tolvo::gpu {
class CommandBuffer;
}

namespace tolvo::gpu::detail {

// Polls the fences of committed command buffers from a timer of the thread that made the
// device, so their completion handlers run on that thread; it ticks only while something is in
// flight.
class CompletionPoller {
public:
    CompletionPoller();
    void watch(std::shared_ptr<CommandBuffer> commandBuffer);

private:
    void poll();

    QTimer m_timer;
    std::vector<std::shared_ptr<CommandBuffer>> m_inFlight;
};

} // namespace tolvo::gpu::detail
