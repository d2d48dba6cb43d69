/*
 * Takes ownership of a GL sampler name and deletes it on destruction, with its own context made
 * current first.
 */
#include "platform/gpu/SamplerState.h"

#include "platform/gpu/GLContext.h"

namespace tolvo::gpu {

SamplerState::SamplerState(std::shared_ptr<detail::GLContext> context, std::uint32_t name)
    : m_context(std::move(context))
    , m_name(name)
{
}

SamplerState::~SamplerState()
{
    m_context->makeCurrent();
    glDeleteSamplers(1, &m_name);
}

} // namespace tolvo::gpu
