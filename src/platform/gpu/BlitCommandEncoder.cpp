/*
 * Generates mipmaps directly on the shared OpenGL context and, when encoding ends by call or by
 * destruction, passes the gathered driver errors to the command buffer, which must therefore
 * outlive the encoder.
 */
#include "platform/gpu/BlitCommandEncoder.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/GLContext.h"

namespace tolvo::gpu {

BlitCommandEncoder::BlitCommandEncoder(std::shared_ptr<detail::GLContext> context, CommandBuffer& commandBuffer)
    : m_context(std::move(context))
    , m_commandBuffer(commandBuffer)
{
}

BlitCommandEncoder::~BlitCommandEncoder()
{
    endEncoding();
}

void BlitCommandEncoder::generateMipmaps(const Texture& texture)
{
    if (texture.isRenderbuffer()) {
        m_commandBuffer.recordError("mipmaps were asked of a multisampled texture");
        return;
    }
    // With a single level there is nothing below level 0 to fill.
    if (texture.mipmapLevelCount() < 2)
        return;
    detail::ScratchTextureBinding binding(*m_context, texture.glName());
    glGenerateMipmap(GL_TEXTURE_2D);
}

void BlitCommandEncoder::endEncoding()
{
    if (m_ended)
        return;
    // Keeps the destructor from collecting errors again after an explicit end.
    m_ended = true;
    m_commandBuffer.recordError(m_context->takeErrors());
}

} // namespace tolvo::gpu
