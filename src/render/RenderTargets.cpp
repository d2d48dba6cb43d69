/*
 * Allocates the textures for a render pass and returns a descriptor that owns them, with load and
 * store actions set. One function makes the multisampled scene pass with depth, the other a
 * single-sampled colour pass without it. Both use the same colour format, so their results can be
 * combined or read alike.
 */
#include "render/RenderTargets.h"

#include "platform/gpu/RenderError.h"

#include <string>

namespace tolvo {

namespace {

// A null texture becomes an exception naming the target and its format, so callers get a complete
// pass or none.
std::shared_ptr<gpu::Texture> makeTarget(gpu::Device& device, int width, int height, const char* name,
                                         gpu::PixelFormat format, int samples, gpu::TextureUsage usage,
                                         gpu::StorageMode storage)
{
    gpu::TextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = samples;
    descriptor.usage = usage;
    descriptor.storageMode = storage;
    std::shared_ptr<gpu::Texture> texture = device.makeTexture(descriptor);
    if (!texture)
        throw RenderError::textureAllocationFailed(std::string(name) + " " + gpu::toString(format));
    return texture;
}

constexpr gpu::PixelFormat colorFormat = gpu::PixelFormat::bgra8Unorm_srgb;

} // namespace

gpu::RenderPassDescriptor makeRenderTargets(gpu::Device& device, int width, int height, const char* name)
{
    auto make = [&](gpu::PixelFormat format, int samples, gpu::TextureUsage usage, gpu::StorageMode storage) {
        return makeTarget(device, width, height, name, format, samples, usage, storage);
    };
    gpu::RenderPassDescriptor pass;
    // The four-sample textures live only on the GPU; the picture is read from the single-sample
    // resolve texture, which is shared.
    pass.colorAttachment.texture = make(colorFormat, 4, gpu::TextureUsage::renderTarget, gpu::StorageMode::privateStorage);
    pass.colorAttachment.resolveTexture
        = make(colorFormat, 1, gpu::TextureUsage::shaderReadAndRenderTarget, gpu::StorageMode::shared);
    pass.depthAttachment.texture
        = make(gpu::PixelFormat::depth32Float, 4, gpu::TextureUsage::renderTarget, gpu::StorageMode::privateStorage);
    pass.colorAttachment.loadAction = gpu::LoadAction::clear;
    // Samples are averaged into the resolve texture when the pass ends. Depth is needed only
    // during the pass, so its contents are dropped.
    pass.colorAttachment.storeAction = gpu::StoreAction::multisampleResolve;
    pass.depthAttachment.loadAction = gpu::LoadAction::clear;
    pass.depthAttachment.storeAction = gpu::StoreAction::dontCare;
    // 1.0 is the farthest depth, so under the less comparison the first surface nearer than that
    // passes.
    pass.depthAttachment.clearDepth = 1.0;
    return pass;
}

gpu::RenderPassDescriptor makeFlatTarget(gpu::Device& device, int width, int height, const char* name)
{
    gpu::RenderPassDescriptor pass;
    pass.colorAttachment.texture = makeTarget(device, width, height, name, colorFormat, 1,
                                              gpu::TextureUsage::shaderReadAndRenderTarget, gpu::StorageMode::shared);
    // With one sample there is nothing to resolve, so the drawn texture itself is stored and is
    // the result.
    pass.colorAttachment.loadAction = gpu::LoadAction::clear;
    pass.colorAttachment.storeAction = gpu::StoreAction::store;
    return pass;
}

} // namespace tolvo
