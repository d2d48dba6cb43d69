#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/Texture.h"

#include <memory>

namespace tolvo {

struct GPUMesh;
struct RenderPipelines;
struct SceneUniforms;

// The devices' soft shadow on the studio backdrop, over the whole scene at a quarter of its
// resolution. The penumbra search is the costliest part of shading the backdrop, and what it
// finds is low in detail, so it runs once per scene and light for a sixteenth of the pixels,
// and a small blur then smooths the grain of its search; the scene pass samples the result
// bilinearly wherever the backdrop shows, in every tile and region of the scene alike.
struct BackdropShadow {
    // Scene pixels per texel along each side.
    static constexpr double scenePixelsPerTexel = 4;

    // Holds the visibility of the key light (1 lit, 0 in full shadow) in its colour channels.
    std::shared_ptr<gpu::Texture> texture;
    // The visibility as the search found it, before the blur.
    std::shared_ptr<gpu::Texture> searched;

    // Makes the textures for a scene of `sceneSize` unless they have that size already; throws
    // RenderError::textureAllocationFailed("backdrop shadow").
    void prepare(gpu::Device& device, Size sceneSize);

    // Encodes the search over `backdrop` with `uniforms` framing the whole scene on `searched`,
    // reading `shadowMap`, then the blur into `texture`. False when a pass cannot be begun.
    bool encode(gpu::CommandBuffer& commandBuffer, const RenderPipelines& pipelines, const GPUMesh& backdrop,
                const SceneUniforms& uniforms, const gpu::Texture& shadowMap) const;
};

} // namespace tolvo
