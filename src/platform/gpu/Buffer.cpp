/*
 * Ties the OpenGL buffer object to its wrapper's lifetime; the context is made current before
 * deletion because OpenGL calls act on the thread's current context.
 */
#include "platform/gpu/Buffer.h"

#include "platform/gpu/GLContext.h"

namespace tolvo::gpu {

Buffer::Buffer(std::shared_ptr<detail::GLContext> context, std::uint32_t name, std::size_t length)
    : m_context(std::move(context))
    , m_name(name)
    , m_length(length)
{
}

Buffer::~Buffer()
{
    m_context->makeCurrent();
    glDeleteBuffers(1, &m_name);
}

void Buffer::setLabel(const std::string& label)
{
    m_label = label;
    m_context->label(GL_BUFFER, m_name, label);
}

} // namespace tolvo::gpu
