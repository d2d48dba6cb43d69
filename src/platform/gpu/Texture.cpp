/*
 * Owns a GL texture or renderbuffer and copies rectangles of texels in and out of it. Both
 * directions pass canTransfer before they touch GL state; it refuses renderbuffers, regions
 * outside the level and row pitches that GL cannot express. The sample count alone decides which
 * kind of GL object the name stands for, so it must match how the name was made.
 */
#include "platform/gpu/Texture.h"

#include "platform/gpu/GLContext.h"

#include <algorithm>

namespace tolvo::gpu {

Texture::Texture(std::shared_ptr<detail::GLContext> context, const TextureDescriptor& descriptor,
                 std::uint32_t name, int mipmapLevelCount)
    : m_context(std::move(context))
    , m_descriptor(descriptor)
    , m_name(name)
    , m_levels(mipmapLevelCount)
{
}

Texture::~Texture()
{
    m_context->makeCurrent();
    if (isRenderbuffer())
        glDeleteRenderbuffers(1, &m_name);
    else
        glDeleteTextures(1, &m_name);
}

void Texture::setLabel(const std::string& label)
{
    m_label = label;
    m_context->label(isRenderbuffer() ? GL_RENDERBUFFER : GL_TEXTURE, m_name, label);
}

bool Texture::contains(const PixelRegion& region, int level) const
{
    if (level < 0 || level >= m_levels || region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0)
        return false;
    // Each level halves the one above, rounding down but not below one: a width of 5 gives 5, 2,
    // 1, 1 for levels 0 to 3.
    const int levelWidth = std::max(1, width() >> level);
    const int levelHeight = std::max(1, height() >> level);
    return region.x + region.width <= levelWidth && region.y + region.height <= levelHeight;
}

bool Texture::canTransfer(const PixelRegion& region, int level, std::size_t bytesPerRow) const
{
    // GL takes the row pitch in pixels, so it has to be a whole number of them: with 4-byte
    // pixels, 1024 bytes is 256 pixels, while 1022 is refused.
    const std::size_t pixelSize = bytesPerPixel(pixelFormat());
    return !isRenderbuffer() && contains(region, level) && bytesPerRow % pixelSize == 0
        && bytesPerRow >= static_cast<std::size_t>(region.width) * pixelSize;
}

bool Texture::replaceRegion(const PixelRegion& region, int level, const void* bytes, std::size_t bytesPerRow)
{
    if (!canTransfer(region, level, bytesPerRow))
        return false;
    const std::size_t pixelSize = bytesPerPixel(pixelFormat());
    m_context->makeCurrent();
    const detail::GLFormat format = detail::glFormat(pixelFormat());
    detail::ScratchTextureBinding binding(*m_context, m_name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / pixelSize));
    glTexSubImage2D(GL_TEXTURE_2D, level, region.x, region.y, region.width, region.height, format.format, format.type, bytes);
    // Row length is context-wide state; zero, GL's default, lets later uploads take it from their
    // own width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

bool Texture::getBytes(void* bytes, std::size_t bytesPerRow, const PixelRegion& region, int level) const
{
    if (!canTransfer(region, level, bytesPerRow))
        return false;
    const std::size_t pixelSize = bytesPerPixel(pixelFormat());
    m_context->makeCurrent();
    const detail::GLFormat format = detail::glFormat(pixelFormat());
    const bool depth = isDepthFormat(pixelFormat());
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_name, level);
    // A depth-only framebuffer has no colour image to read, and a read buffer naming a missing one
    // can make it incomplete.
    glReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(bytesPerRow / pixelSize));
        glReadPixels(region.x, region.y, region.width, region.height, format.format, format.type, bytes);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    // The read binding is left at zero, not at what was bound before.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return complete && m_context->takeErrors().empty();
}

} // namespace tolvo::gpu
