/*
 * Takes a command buffer from encoding to its final status. Encoders are handed out until commit,
 * which puts a fence behind the issued commands; finish then settles the status, reached either by
 * waiting or by polling. Completion handlers are a separate step, so waiting does not run them.
 * The object must be owned by a shared_ptr, since commit passes on shared_from_this().
 */
#include "platform/gpu/CommandBuffer.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/GLContext.h"
#include "platform/gpu/RenderCommandEncoder.h"

namespace tolvo::gpu {

CommandBuffer::CommandBuffer(std::shared_ptr<detail::GLContext> context)
    : m_context(std::move(context))
{
}

CommandBuffer::~CommandBuffer()
{
    // Still set only if the buffer dies between commit and finish; finish deletes the fence and
    // clears the pointer.
    if (m_fence) {
        m_context->makeCurrent();
        glDeleteSync(static_cast<GLsync>(m_fence));
    }
}

std::unique_ptr<RenderCommandEncoder> CommandBuffer::makeRenderCommandEncoder(const RenderPassDescriptor& pass)
{
    if (m_status != Status::notEnqueued) {
        recordError("a render pass was encoded after the command buffer was committed");
        return nullptr;
    }
    std::string failure;
    auto encoder = RenderCommandEncoder::begin(m_context, *this, pass, failure);
    if (!encoder)
        recordError(failure);
    return encoder;
}

std::unique_ptr<BlitCommandEncoder> CommandBuffer::makeBlitCommandEncoder()
{
    if (m_status != Status::notEnqueued) {
        recordError("a blit pass was encoded after the command buffer was committed");
        return nullptr;
    }
    return std::make_unique<BlitCommandEncoder>(m_context, *this);
}

void CommandBuffer::addCompletedHandler(std::function<void()> handler)
{
    m_handlers.push_back(std::move(handler));
}

void CommandBuffer::recordError(const std::string& error)
{
    // Empty means no failure, so callers can pass the result of takeErrors() on unchecked.
    if (error.empty())
        return;
    qCWarning(tolvoRenderLog, "Command buffer \u201C%s\u201D: %s", m_label.c_str(), error.c_str());
    if (m_error.empty())
        m_error = error;
}

void CommandBuffer::commit()
{
    if (m_status != Status::notEnqueued) {
        qCWarning(tolvoRenderLog, "Command buffer \u201C%s\u201D was committed twice", m_label.c_str());
        return;
    }
    m_context->makeCurrent();
    recordError(m_context->takeErrors());
    // A lost context gets no fence; polling or waiting then goes straight to finish, which records
    // the loss.
    if (!m_context->isLost()) {
        m_fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // pollSignalled asks without the flush bit, so an unflushed fence might never signal for
        // it.
        glFlush();
    }
    m_status = Status::committed;
    m_context->watch(shared_from_this());
}

void CommandBuffer::waitUntilCompleted()
{
    if (m_status != Status::committed)
        return;
    if (m_fence) {
        m_context->makeCurrent();
        // Waits in slices of 100 ms, so that a context lost in the meantime ends the loop instead
        // of blocking for good.
        for (;;) {
            const GLenum result = glClientWaitSync(static_cast<GLsync>(m_fence), GL_SYNC_FLUSH_COMMANDS_BIT, 100'000'000);
            if (result != GL_TIMEOUT_EXPIRED) {
                if (result == GL_WAIT_FAILED)
                    recordError("waiting for the GPU failed");
                break;
            }
            if (m_context->isLost())
                break;
        }
    }
    finish();
}

bool CommandBuffer::pollSignalled()
{
    if (m_finished)
        return true;
    if (m_fence && !m_context->isLost()) {
        m_context->makeCurrent();
        // A zero timeout only asks for the fence's state and does not block the event loop.
        const GLenum result = glClientWaitSync(static_cast<GLsync>(m_fence), 0, 0);
        if (result == GL_TIMEOUT_EXPIRED)
            return false;
        // A failed wait still leads to finish, or the buffer would be polled forever.
        if (result == GL_WAIT_FAILED)
            recordError("waiting for the GPU failed");
    }
    finish();
    return true;
}

void CommandBuffer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_fence) {
        m_context->makeCurrent();
        glDeleteSync(static_cast<GLsync>(m_fence));
        m_fence = nullptr;
    }
    // Recorded before the status is chosen, so that a loss ends in Status::error.
    if (m_context->isLost())
        recordError("the OpenGL context was lost");
    m_status = m_error.empty() ? Status::completed : Status::error;
}

void CommandBuffer::runCompletedHandlers()
{
    // Taken out first, so a handler that adds another one does not change the vector being walked.
    auto handlers = std::move(m_handlers);
    m_handlers.clear();
    for (auto& handler : handlers)
        handler();
}

} // namespace tolvo::gpu
