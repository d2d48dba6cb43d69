/*
 * Allocates the depth texture for the shadow pass and describes the pass that fills it.
 */
#include "render/ShadowMap.h"

#include "platform/gpu/RenderError.h"

namespace tolvo {

ShadowMap ShadowMap::make(gpu::Device& device, int size)
{
    gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = gpu::PixelFormat::depth32Float;
    descriptor.width = size;
    descriptor.height = size;
    descriptor.usage = gpu::TextureUsage::shaderReadAndRenderTarget;
    descriptor.storageMode = gpu::StorageMode::privateStorage;
    auto texture = device.makeTexture(descriptor);
    if (!texture)
        throw RenderError::textureAllocationFailed("shadow map");
    texture->setLabel("Shadow map");
    return { std::move(texture), size };
}

gpu::RenderPassDescriptor ShadowMap::passDescriptor() const
{
    gpu::RenderPassDescriptor pass;
    // Depth starts at the far end, so texels without a caster hold the farthest value. It is
    // stored because the backdrop shadow and scene passes use the texture afterwards.
    pass.depthAttachment = { texture, gpu::LoadAction::clear, gpu::StoreAction::store, 1.0 };
    return pass;
}

} // namespace tolvo
