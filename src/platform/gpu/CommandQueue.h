#pragma once

#include <memory>
#include <string>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

class CommandBuffer;

// Hands out command buffers. All queues of a device share its one context, so work runs in the
// order in which it is encoded.
class CommandQueue {
public:
    explicit CommandQueue(std::shared_ptr<detail::GLContext> context);

    const std::string& label() const { return m_label; }
    void setLabel(const std::string& label) { m_label = label; }

    // Null when the device is lost.
    std::shared_ptr<CommandBuffer> makeCommandBuffer();

private:
    std::shared_ptr<detail::GLContext> m_context;
    std::string m_label;
};

} // namespace tolvo::gpu
