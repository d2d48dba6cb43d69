/*
 * A timer with a 1 ms interval asks the watched command buffers whether they are done and runs the
 * handlers of those that are.
 */
#include "platform/gpu/CompletionPoller.h"

#include "platform/gpu/CommandBuffer.h"

#include <algorithm>

namespace tolvo::gpu::detail {

CompletionPoller::CompletionPoller()
{
    m_timer.setInterval(1);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
}

void CompletionPoller::watch(std::shared_ptr<CommandBuffer> commandBuffer)
{
    m_inFlight.push_back(std::move(commandBuffer));
    if (!m_timer.isActive())
        m_timer.start();
}

void CompletionPoller::poll()
{
    // Handlers may commit more work, so finished buffers are taken out before any handler runs.
    std::vector<std::shared_ptr<CommandBuffer>> finished;
    // Unfinished buffers move to the front. The partition is stable, so buffers that finish in the
    // same tick run their handlers in the order they were watched.
    auto done = std::stable_partition(m_inFlight.begin(), m_inFlight.end(),
                                      [](const auto& buffer) { return !buffer->pollSignalled(); });
    std::move(done, m_inFlight.end(), std::back_inserter(finished));
    m_inFlight.erase(done, m_inFlight.end());
    // Stopped before the handlers run, so that a watch() from inside one finds the timer idle and
    // starts it again.
    if (m_inFlight.empty())
        m_timer.stop();
    for (const auto& buffer : finished)
        buffer->runCompletedHandlers();
}

} // namespace tolvo::gpu::detail
