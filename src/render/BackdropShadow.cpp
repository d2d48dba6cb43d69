#include "render/BackdropShadow.h"

#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderError.h"
#include "render/GPUMesh.h"
#include "render/RenderPipelines.h"
#include "render/SceneUniforms.h"
#include "render/ShaderBindings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tolvo {

void BackdropShadow::prepare(gpu::Device& device, Size sceneSize)
{
    const int width = std::max(1, int(std::ceil(sceneSize.width / scenePixelsPerTexel)));
    const int height = std::max(1, int(std::ceil(sceneSize.height / scenePixelsPerTexel)));
    if (texture && texture->width() == width && texture->height() == height)
        return;
    auto make = [&](const char* label) {
        gpu::TextureDescriptor descriptor;
        // The only single-channel need here; sRGB storage keeps the deep shadows finely graded.
        descriptor.pixelFormat = gpu::PixelFormat::rgba8Unorm_srgb;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.usage = gpu::TextureUsage::shaderReadAndRenderTarget;
        descriptor.storageMode = gpu::StorageMode::privateStorage;
        std::shared_ptr<gpu::Texture> made = device.makeTexture(descriptor);
        if (!made)
            throw RenderError::textureAllocationFailed("backdrop shadow");
        made->setLabel(label);
        return made;
    };
    texture.reset();
    searched = make("Backdrop shadow search");
    texture = make("Backdrop shadow");
}

bool BackdropShadow::encode(gpu::CommandBuffer& commandBuffer, const RenderPipelines& pipelines, const GPUMesh& backdrop,
                            const SceneUniforms& uniforms, const gpu::Texture& shadowMap) const
{
    gpu::RenderPassDescriptor searchPass;
    searchPass.colorAttachment.texture = searched;
    searchPass.colorAttachment.loadAction = gpu::LoadAction::clear;
    searchPass.colorAttachment.storeAction = gpu::StoreAction::store;
    searchPass.colorAttachment.clearColor = { 1, 1, 1, 1 };
    auto search = commandBuffer.makeRenderCommandEncoder(searchPass);
    if (!search)
        return false;
    search->setLabel("Backdrop shadow");
    search->setRenderPipelineState(*pipelines.backdropShadow);
    search->setBytes(&uniforms, sizeof(SceneUniforms), sceneUniformsIndex);
    search->setFragmentTexture(&shadowMap, shadowMapTextureIndex);
    DrawUniforms whole;
    whole.color = glm::vec4(1.0f);
    search->setBytes(&whole, sizeof(DrawUniforms), drawUniformsIndex);
    search->setVertexBuffer(backdrop.vertexBuffer.get(), 0, 0);
    search->drawIndexedTriangles(backdrop.indexCount, *backdrop.indexBuffer);
    search->endEncoding();

    gpu::RenderPassDescriptor blurPass;
    blurPass.colorAttachment.texture = texture;
    blurPass.colorAttachment.loadAction = gpu::LoadAction::dontCare;
    blurPass.colorAttachment.storeAction = gpu::StoreAction::store;
    auto blur = commandBuffer.makeRenderCommandEncoder(blurPass);
    if (!blur)
        return false;
    blur->setLabel("Backdrop shadow blur");
    blur->setRenderPipelineState(*pipelines.backdropShadowBlur);
    const std::array<float, 4> quad = { 0, 0, 1, 1 };
    blur->setBytes(quad.data(), sizeof(quad), drawUniformsIndex);
    blur->setFragmentTexture(searched.get(), backdropShadowTextureIndex);
    blur->drawPrimitives(gpu::PrimitiveType::triangleStrip, 0, 4);
    blur->endEncoding();
    return true;
}

} // namespace tolvo
