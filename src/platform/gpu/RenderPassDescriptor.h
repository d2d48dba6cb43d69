#pragma once

#include "platform/gpu/Texture.h"

#include <memory>

namespace tolvo::gpu {

enum class LoadAction {
    dontCare,
    load,
    clear,
};

enum class StoreAction {
    dontCare,
    store,
    // Resolves the multisampled attachment into `resolveTexture`.
    multisampleResolve,
};

// Linear-light components; the attachment's sRGB encoding is applied when the clear is stored.
struct ClearColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

struct RenderPassColorAttachment {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Texture> resolveTexture;
    LoadAction loadAction = LoadAction::dontCare;
    StoreAction storeAction = StoreAction::store;
    ClearColor clearColor;
};

struct RenderPassDepthAttachment {
    std::shared_ptr<Texture> texture;
    LoadAction loadAction = LoadAction::dontCare;
    StoreAction storeAction = StoreAction::dontCare;
    double clearDepth = 1.0;
};

// The attachments of one render pass: at most one colour attachment and one depth attachment.
struct RenderPassDescriptor {
    RenderPassColorAttachment colorAttachment;
    RenderPassDepthAttachment depthAttachment;
};

} // namespace tolvo::gpu
