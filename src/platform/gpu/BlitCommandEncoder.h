#pragma once

#include "platform/gpu/Texture.h"

#include <memory>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

class CommandBuffer;

// Copies and mipmap generation outside a render pass.
class BlitCommandEncoder {
public:
    BlitCommandEncoder(std::shared_ptr<detail::GLContext> context, CommandBuffer& commandBuffer);
    ~BlitCommandEncoder();
    BlitCommandEncoder(const BlitCommandEncoder&) = delete;
    BlitCommandEncoder& operator=(const BlitCommandEncoder&) = delete;

    // Fills every level below the first from level 0.
    void generateMipmaps(const Texture& texture);
    void endEncoding();

private:
    std::shared_ptr<detail::GLContext> m_context;
    CommandBuffer& m_commandBuffer;
    bool m_ended = false;
};

} // namespace tolvo::gpu
