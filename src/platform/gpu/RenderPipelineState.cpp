/*
 * Ties a GL program and its vertex array to the lifetime of one object, along with copies of the
 * descriptor values that drawing code can read back.
 */
#include "platform/gpu/RenderPipelineState.h"

#include "platform/gpu/GLContext.h"

namespace tolvo::gpu {

RenderPipelineState::RenderPipelineState(std::shared_ptr<detail::GLContext> context,
                                         const RenderPipelineDescriptor& descriptor,
                                         std::uint32_t program, std::uint32_t vertexArray)
    : m_context(std::move(context))
    , m_label(descriptor.label)
    , m_vertexDescriptor(descriptor.vertexDescriptor)
    , m_colorPixelFormat(descriptor.colorPixelFormat)
    , m_depthPixelFormat(descriptor.depthPixelFormat)
    , m_blending(descriptor.blending)
    , m_blendSpace(descriptor.blendSpace)
    , m_sampleCount(descriptor.sampleCount)
    , m_program(program)
    , m_vertexArray(vertexArray)
{
    m_context->label(GL_PROGRAM, m_program, m_label);
}

RenderPipelineState::~RenderPipelineState()
{
    // GL deletes names in whichever context is current, so this one must be made current before
    // the two calls below.
    m_context->makeCurrent();
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteProgram(m_program);
}

} // namespace tolvo::gpu
