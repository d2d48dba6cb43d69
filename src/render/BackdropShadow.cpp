#include "render/BackdropShadow.h"

#include "platform/gpu/RenderError.h"

#include <algorithm>
#include <cmath>

namespace tolvo {

void BackdropShadow::prepare(gpu::Device& device, Size sceneSize)
{
    const int width = std::max(1, int(std::ceil(sceneSize.width / scenePixelsPerTexel)));
    const int height = std::max(1, int(std::ceil(sceneSize.height / scenePixelsPerTexel)));
    if (texture && texture->width() == width && texture->height() == height)
        return;
    gpu::TextureDescriptor descriptor;
    // The only single-channel need here; sRGB storage keeps the deep shadows finely graded.
    descriptor.pixelFormat = gpu::PixelFormat::rgba8Unorm_srgb;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.usage = gpu::TextureUsage::shaderReadAndRenderTarget;
    descriptor.storageMode = gpu::StorageMode::privateStorage;
    texture = device.makeTexture(descriptor);
    if (!texture)
        throw RenderError::textureAllocationFailed("backdrop shadow");
    texture->setLabel("Backdrop shadow");
}

gpu::RenderPassDescriptor BackdropShadow::passDescriptor() const
{
    gpu::RenderPassDescriptor pass;
    pass.colorAttachment.texture = texture;
    pass.colorAttachment.loadAction = gpu::LoadAction::clear;
    pass.colorAttachment.storeAction = gpu::StoreAction::store;
    pass.colorAttachment.clearColor = { 1, 1, 1, 1 };
    return pass;
}

} // namespace tolvo
