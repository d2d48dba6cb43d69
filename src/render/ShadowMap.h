#pragma once

#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/Texture.h"

#include <memory>

namespace tolvo {

// The depth texture the shadow pass renders into, seen from the key light.
struct ShadowMap {
    std::shared_ptr<gpu::Texture> texture;
    int size = 2048;

    // A size × size 32-bit depth texture for rendering and sampling; throws
    // RenderError::textureAllocationFailed("shadow map").
    static ShadowMap make(gpu::Device& device, int size = 2048);

    // Clears the depth to 1 and keeps what the pass renders; no colour attachment.
    gpu::RenderPassDescriptor passDescriptor() const;
};

} // namespace tolvo
