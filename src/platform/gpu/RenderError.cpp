/*
 * Builds errors through one private constructor, which the static factories call with a case, the
 * payload strings and a finished message. The message becomes what(), while the payloads stay
 * readable on their own, so a caller can act on the case without parsing text.
 */
#include "platform/gpu/RenderError.h"

namespace tolvo {

RenderError::RenderError(Case errorCase, std::string name, std::string underlying, const std::string& message)
    : std::runtime_error(message)
    , m_case(errorCase)
    , m_name(std::move(name))
    , m_underlying(std::move(underlying))
{
}

RenderError RenderError::missingShaderFunction(const std::string& name)
{
    return RenderError(Case::missingShaderFunction, name, {}, "Missing shader function \u201C" + name + "\u201D.");
}

RenderError RenderError::pipelineCreationFailed(const std::string& name, const std::string& underlying)
{
    // The underlying text ends the message as it stands: the name blur with the text link failed
    // gives Could not build pipeline “blur”: link failed, with no full stop added.
    return RenderError(Case::pipelineCreationFailed, name, underlying,
                       "Could not build pipeline \u201C" + name + "\u201D: " + underlying);
}

RenderError RenderError::bufferAllocationFailed(const std::string& name)
{
    return RenderError(Case::bufferAllocationFailed, name, {}, "Could not allocate GPU buffer for " + name + ".");
}

RenderError RenderError::textureAllocationFailed(const std::string& name)
{
    return RenderError(Case::textureAllocationFailed, name, {}, "Could not allocate texture " + name + ".");
}

RenderError RenderError::deviceAssetUnavailable(const std::string& name, const std::string& underlying)
{
    return RenderError(Case::deviceAssetUnavailable, name, underlying,
                       "Could not load the " + name + " model: " + underlying);
}

// Carries no payload, and its message speaks of OpenGL, so tell it apart by errorCase().
RenderError RenderError::noMetalDevice()
{
    return RenderError(Case::noMetalDevice, {}, {}, "This computer has no OpenGL-capable GPU.");
}

RenderError RenderError::commandQueueUnavailable()
{
    return RenderError(Case::commandQueueUnavailable, {}, {}, "Could not create an OpenGL command queue.");
}

RenderError RenderError::shaderLibraryUnavailable()
{
    return RenderError(Case::shaderLibraryUnavailable, {}, {}, "Could not load the compiled OpenGL shader library.");
}

RenderError RenderError::renderFailed(const std::string& underlying)
{
    // The full stop is added here, so the underlying text should come without one.
    return RenderError(Case::renderFailed, {}, underlying, "The GPU could not draw the scene: " + underlying + ".");
}

} // namespace tolvo
