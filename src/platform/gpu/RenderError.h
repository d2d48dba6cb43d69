#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace tolvo {

// The one error type of the GPU set-up: every failure of shader, pipeline, buffer, texture,
// command-queue or device-mesh work reaches the renderer's callers as one of these cases, each
// with a fixed message.
class RenderError : public std::runtime_error {
public:
    enum class Case {
        missingShaderFunction,
        pipelineCreationFailed,
        bufferAllocationFailed,
        textureAllocationFailed,
        deviceAssetUnavailable,
        noMetalDevice,
        commandQueueUnavailable,
        shaderLibraryUnavailable,
        renderFailed,
    };

    static RenderError missingShaderFunction(const std::string& name);
    // `underlying` is the failure's own description, appended to the message.
    static RenderError pipelineCreationFailed(const std::string& name, const std::string& underlying);
    static RenderError bufferAllocationFailed(const std::string& name);
    static RenderError textureAllocationFailed(const std::string& name);
    // `underlying` is the printed form of the load failure, e.g. malformed("truncated").
    static RenderError deviceAssetUnavailable(const std::string& name, const std::string& underlying);
    static RenderError noMetalDevice();
    static RenderError commandQueueUnavailable();
    static RenderError shaderLibraryUnavailable();
    // The GPU did not finish a render; `underlying` says what failed (the command buffer's error).
    static RenderError renderFailed(const std::string& underlying);

    Case errorCase() const { return m_case; }
    // The name payload of the cases that carry one, else empty.
    const std::string& name() const { return m_name; }
    // The underlying failure's text for the cases that wrap one, else empty.
    const std::string& underlying() const { return m_underlying; }

private:
    RenderError(Case errorCase, std::string name, std::string underlying, const std::string& message);

    Case m_case;
    std::string m_name;
    std::string m_underlying;
};

} // namespace tolvo
