#pragma once

#include "platform/gpu/DepthStencilState.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

enum class SamplerFilter {
    nearest,
    linear,
};

enum class SamplerMipFilter {
    notMipmapped,
    nearest,
    linear,
};

enum class SamplerAddressMode {
    clampToEdge,
    repeat,
};

struct SamplerDescriptor {
    SamplerFilter minFilter = SamplerFilter::linear;
    SamplerFilter magFilter = SamplerFilter::linear;
    SamplerMipFilter mipFilter = SamplerMipFilter::notMipmapped;
    SamplerAddressMode addressMode = SamplerAddressMode::clampToEdge;
    // Set for depth textures read through a comparison sampler (sampler2DShadow).
    std::optional<CompareFunction> compareFunction;
};

// How a shader samples a texture bound beside it. Without one, textures sample linearly
// (trilinearly when mipmapped) and clamp to the edge.
class SamplerState {
public:
    SamplerState(std::shared_ptr<detail::GLContext> context, std::uint32_t name);
    ~SamplerState();
    SamplerState(const SamplerState&) = delete;
    SamplerState& operator=(const SamplerState&) = delete;

    std::uint32_t glName() const { return m_name; }

private:
    std::shared_ptr<detail::GLContext> m_context;
    std::uint32_t m_name;
};

} // namespace tolvo::gpu
