#pragma once

#include "platform/geometry/Geometry.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/Texture.h"

#include <memory>

namespace tolvo {

// The devices' soft shadow on the studio backdrop, over the whole scene at a quarter of its
// resolution. The penumbra search is the costliest part of shading the backdrop, and what it
// finds is low in detail, so it runs once per scene and light for a sixteenth of the pixels;
// the scene pass samples the result bilinearly wherever the backdrop shows, in every tile and
// region of the scene alike.
struct BackdropShadow {
    // Scene pixels per texel along each side.
    static constexpr double scenePixelsPerTexel = 4;

    // Holds the visibility of the key light (1 lit, 0 in full shadow) in its colour channels.
    std::shared_ptr<gpu::Texture> texture;

    // Makes the texture for a scene of `sceneSize` unless it has that size already; throws
    // RenderError::textureAllocationFailed("backdrop shadow").
    void prepare(gpu::Device& device, Size sceneSize);

    // Clears to fully lit and keeps what the pass draws.
    gpu::RenderPassDescriptor passDescriptor() const;
};

} // namespace tolvo
