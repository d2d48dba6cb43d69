/*
 * Makes command buffers on the queue's shared context, or returns null once that context is lost;
 * the queue keeps no record of them.
 */
#include "platform/gpu/CommandQueue.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/GLContext.h"

namespace tolvo::gpu {

CommandQueue::CommandQueue(std::shared_ptr<detail::GLContext> context)
    : m_context(std::move(context))
{
}

std::shared_ptr<CommandBuffer> CommandQueue::makeCommandBuffer()
{
    if (m_context->isLost())
        return nullptr;
    return std::make_shared<CommandBuffer>(m_context);
}

} // namespace tolvo::gpu
