#pragma once

#include "platform/gpu/RenderPassDescriptor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvo::gpu {

namespace detail {
class GLContext;
class CompletionPoller;
}

class BlitCommandEncoder;
class RenderCommandEncoder;

// One unit of GPU work. Encoders issue their commands to the driver as they are encoded;
// committing fences the work, and once the fence has signalled the completion handlers run on
// the device's thread, from its event loop.
class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    enum class Status {
        notEnqueued,
        committed,
        completed,
        error,
    };

    explicit CommandBuffer(std::shared_ptr<detail::GLContext> context);
    ~CommandBuffer();
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    const std::string& label() const { return m_label; }
    void setLabel(const std::string& label) { m_label = label; }

    // Null when the attachments do not make a complete framebuffer; the reason is recorded as
    // the buffer's error.
    std::unique_ptr<RenderCommandEncoder> makeRenderCommandEncoder(const RenderPassDescriptor& pass);
    std::unique_ptr<BlitCommandEncoder> makeBlitCommandEncoder();

    void addCompletedHandler(std::function<void()> handler);
    void commit();
    // Blocks until the committed work has finished on the GPU; the handlers still run from the
    // event loop.
    void waitUntilCompleted();

    Status status() const { return m_status; }
    // The first failure seen while encoding or running, empty when none.
    const std::string& error() const { return m_error; }
    // Keeps the first failure and reports it to the log.
    void recordError(const std::string& error);

private:
    friend class detail::CompletionPoller;
    bool pollSignalled();
    void finish();
    void runCompletedHandlers();

    std::shared_ptr<detail::GLContext> m_context;
    std::string m_label;
    Status m_status = Status::notEnqueued;
    std::string m_error;
    void* m_fence = nullptr;
    bool m_finished = false;
    std::vector<std::function<void()>> m_handlers;
};

} // namespace tolvo::gpu
