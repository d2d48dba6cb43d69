/*
 * Records the GPU work for one picture of a scene: shadow passes when their textures are out of
 * date, then backdrop, devices and texts. encodeScene fetches the scene, prepareFrame gathers its
 * layers, meshes, screen textures and uniforms into a Frame, and the encode methods read that
 * Frame. Shadows come first because the scene pass samples both shadow textures. A redrawn shadow
 * stays pending until its command buffer completes; settleShadowMap then records what the textures
 * hold, and shadowSource compares later frames with that record to decide whether they can be
 * reused.
 */
#include "render/ViewportRenderer.h"

#include "model/DeviceMaterialSlot.h"
#include "model/DeviceProjection.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderError.h"
#include "render/DepthSlice.h"
#include "render/RenderResources.h"
#include "render/SceneUniforms.h"
#include "render/ScreenWallpaper.h"
#include "render/ShaderBindings.h"
#include "render/TextQuad.h"
#include "render/TextTextureCache.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <unordered_set>

namespace tolvo {

ViewportRenderer::ViewportRenderer(std::shared_ptr<gpu::Device> device, SceneSource scene)
    : m_device(std::move(device))
    , m_scene(std::move(scene))
    , m_textTextures(std::make_unique<TextTextureCache>())
{
    m_commandQueue = m_device->makeCommandQueue();
    if (!m_commandQueue)
        throw RenderError::commandQueueUnavailable();
    m_commandQueue->setLabel("Viewport");
    m_resources = RenderResources::shared(m_device);
    m_shadowMap = ShadowMap::make(*m_device, shadowMapSize);
}

// Defined here, where TextTextureCache is a complete type, as the unique_ptr needs in order to
// delete it.
ViewportRenderer::~ViewportRenderer() = default;

// The frame points into `scene` and its layers, so the scene must outlive the frame and stay
// unchanged while it is in use.
ViewportRenderer::Frame ViewportRenderer::prepareFrame(const RenderScene& scene, std::optional<Rect> region,
                                                       double drawableWidth, double drawableHeight,
                                                       std::optional<float> aspect)
{
    Frame frame;
    frame.scene = &scene;
    frame.width = drawableWidth;
    frame.height = drawableHeight;
    frame.region = region.value_or(Rect(0, 0, scene.size.width, scene.size.height));
    // A region is a cut-out of the whole scene, so the camera keeps the scene's own aspect;
    // without one, the picture follows the drawable. A 1600 × 900 scene in an 800 × 600 drawable
    // is projected at 1.78 with a region and at 1.33 without. An explicit aspect overrides both.
    const float projectionAspect = aspect.value_or(
        region ? float(scene.size.width / scene.size.height) : float(drawableWidth / drawableHeight));

    for (const RenderScene::Layer& layer : scene.layers) {
        if (!layer.isVisible)
            continue;
        // Added before the mesh is looked up, so a device left out below still appears here but
        // not in frame.devices. The scene pass relies on both lists having the same order.
        frame.layers.push_back(&layer);
        const auto* device = std::get_if<RenderScene::Device>(&layer.content);
        if (!device)
            continue;
        // A model whose mesh cannot be loaded is left out of the frame, shadow and all.
        const RenderResources::DeviceMeshes* meshes = nullptr;
        try {
            meshes = &m_resources->meshes(device->spec);
        } catch (const RenderError&) {
            continue;
        }
        // Uploaded before anything is encoded, so a failed upload stops the frame cleanly.
        std::shared_ptr<gpu::Texture> screen;
        // This call is outside the try block, so a RenderError from it leaves prepareFrame. A null
        // result is kept and becomes the black fallback when the device is drawn.
        if (device->screenImage)
            screen = m_resources->screenTextures().texture(*device->screenImage);
        frame.devices.push_back({ device, meshes, deviceModelMatrix(device->transform, device->spec), std::move(screen) });
    }
    frame.aspect = projectionAspect;
    frame.uniforms = makeSceneUniforms(scene.size, scene.background, scene.lighting, m_camera, frame.region,
                                       drawableWidth, drawableHeight, projectionAspect);
    return frame;
}

void ViewportRenderer::encodeScene(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass,
                                   std::optional<Rect> region)
{
    // This local copy owns what the frame points into, until the encoding below is done.
    const RenderScene scene = m_scene();
    const gpu::Texture* target = pass.colorAttachment.texture.get();
    // Without a target or with an empty region nothing is encoded, not even the clear.
    if (!target || (region && region->isEmpty()))
        return;
    const Frame frame = prepareFrame(scene, region, target->width(), target->height(), std::nullopt);
    encodeShadowPass(commandBuffer, frame);
    encodeScenePass(commandBuffer, std::move(pass), frame);
    // True only when this call drew shadows into this buffer; a frame that reused them needs no
    // handler. The weak pointer lets the renderer be destroyed before the GPU finishes. It can be
    // locked only if a shared_ptr owns the renderer; otherwise the shadows would never settle and
    // would be redrawn for each frame.
    if (m_pendingShadow && m_pendingShadow->commandBuffer == &commandBuffer) {
        // The handler is kept by this command buffer and run by it, so the buffer outlives it.
        commandBuffer.addCompletedHandler([weak = weak_from_this(), buffer = &commandBuffer] {
            if (const auto self = weak.lock())
                self->settleShadowMap(*buffer);
        });
    }
}

void ViewportRenderer::settleShadowMap(const gpu::CommandBuffer& commandBuffer)
{
    // A later frame may have replaced the pending record, and the textures then belong to that
    // frame's buffer. The handler of the earlier buffer must change nothing.
    if (!m_pendingShadow || m_pendingShadow->commandBuffer != &commandBuffer)
        return;
    // On any other status the record stays empty, as encodeShadowPass left it, so the next frame
    // draws the shadows again.
    if (commandBuffer.status() == gpu::CommandBuffer::Status::completed) {
        m_shadowCasters = std::move(m_pendingShadow->casters);
        m_shadowLighting = m_pendingShadow->lighting;
        m_backdropShadowFraming = m_pendingShadow->framing;
    }
    m_pendingShadow.reset();
}

// Compares the frame with what the textures are known to hold. Spec, transform and order of the
// devices count, as does the lighting; a new screenshot or appearance leaves the shadows valid.
// The backdrop shadow also depends on scene size and aspect, and cannot be valid when the map it
// is made from is not.
ViewportRenderer::ShadowSource ViewportRenderer::shadowSource(const Frame& frame) const
{
    ShadowSource source;
    source.casters.reserve(frame.devices.size());
    for (const DrawnDevice& device : frame.devices)
        source.casters.push_back({ device.layer->spec, device.layer->transform });
    source.mapValid = m_shadowLighting == frame.scene->lighting && source.casters == m_shadowCasters;
    source.backdropValid = source.mapValid && m_backdropShadowFraming == BackdropFraming { frame.scene->size, frame.aspect };
    return source;
}

void ViewportRenderer::encodeShadowPass(gpu::CommandBuffer& commandBuffer, const Frame& frame)
{
    // Taken before the records are reset, since afterwards nothing would compare as valid. If only
    // the aspect changed, say from 1.33 to 1.5 as a window widens, mapValid holds and just the
    // backdrop shadow is redrawn.
    ShadowSource source = shadowSource(frame);
    if (source.backdropValid)
        return;

    // From here on the textures hold neither the old pictures nor, until the GPU has drawn them,
    // the new ones.
    m_shadowLighting.reset();
    m_backdropShadowFraming.reset();
    m_pendingShadow.reset();
    if (!source.mapValid && !encodeShadowMap(commandBuffer, frame))
        return;
    if (!encodeBackdropShadow(commandBuffer, frame))
        return;
    // Reached only when the needed passes were encoded. After an early return nothing is pending
    // and the records are empty, so the next frame starts again with both.
    m_pendingShadow = PendingShadow { &commandBuffer, std::move(source.casters), frame.scene->lighting,
                                      BackdropFraming { frame.scene->size, frame.aspect } };
}

bool ViewportRenderer::encodeShadowMap(gpu::CommandBuffer& commandBuffer, const Frame& frame)
{
    // The pass is encoded even without devices: its clear removes the shadows of devices that are
    // gone.
    auto encoder = commandBuffer.makeRenderCommandEncoder(m_shadowMap.passDescriptor());
    if (!encoder)
        return false;
    encoder->setLabel("Shadow");
    const RenderPipelines& pipelines = m_resources->pipelines();
    encoder->setRenderPipelineState(*pipelines.shadow);
    encoder->setDepthStencilState(*pipelines.depthState);
    // The bias shifts the stored depth a little, so that lit surfaces do not shadow themselves
    // through rounding.
    encoder->setDepthBias(0.002f, 1.5f, 0.01f);
    // The slots 1 and 2 used in these passes are sceneUniformsIndex and drawUniformsIndex; the
    // numbers must change together with the shaders' blocks.
    encoder->setBytes(&frame.uniforms, sizeof(SceneUniforms), 1);
    for (const DrawnDevice& device : frame.devices) {
        const DrawUniforms draw = shadowUniforms(device.model);
        encoder->setBytes(&draw, sizeof(DrawUniforms), 2);
        for (const auto& [slot, mesh] : *device.meshes) {
            // These two slots cast no shadow of their own; the map holds the depth of the other
            // parts.
            if (slot == DeviceMaterialSlot::screen || slot == DeviceMaterialSlot::coverGlass)
                continue;
            encoder->setVertexBuffer(mesh.vertexBuffer.get(), 0, 0);
            encoder->drawIndexedTriangles(mesh.indexCount, *mesh.indexBuffer);
        }
    }
    encoder->endEncoding();
    ++m_shadowPassCount;
    return true;
}

bool ViewportRenderer::encodeBackdropShadow(gpu::CommandBuffer& commandBuffer, const Frame& frame)
{
    const RenderScene& scene = *frame.scene;
    // Must come before the texture is dereferenced on the next line.
    m_backdropShadow.prepare(*m_device, scene.size);
    const gpu::Texture& target = *m_backdropShadow.texture;
    // The whole scene, framed as the scene pass frames it.
    const SceneUniforms uniforms
        = makeSceneUniforms(scene.size, scene.background, scene.lighting, m_camera,
                            Rect(0, 0, scene.size.width, scene.size.height), target.width(), target.height(), frame.aspect);
    if (!m_backdropShadow.encode(commandBuffer, m_resources->pipelines(), m_resources->backdrop(), uniforms,
                                 *m_shadowMap.texture))
        return false;
    ++m_backdropShadowPassCount;
    return true;
}

// Leaves the model matrix at identity and binds no pipeline or depth state; the caller must have
// set the pipeline it wants.
void ViewportRenderer::drawBackdrop(gpu::RenderCommandEncoder& encoder)
{
    DrawUniforms backdrop;
    backdrop.color = glm::vec4(1.0f);
    encoder.setBytes(&backdrop, sizeof(DrawUniforms), 2);
    const GPUMesh& mesh = m_resources->backdrop();
    encoder.setVertexBuffer(mesh.vertexBuffer.get(), 0, 0);
    encoder.drawIndexedTriangles(mesh.indexCount, *mesh.indexBuffer);
}

// `parts` selects what is drawn, as a mask of backdrop, device body, screen, glass and text. Depth
// slices and the walk over the layers are the same for any mask, so passes with different parts
// agree on depth.
void ViewportRenderer::encodeScenePass(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass,
                                       const Frame& frame, unsigned parts)
{
    const glm::vec4& clear = frame.uniforms.clearColor;
    pass.colorAttachment.clearColor = { clear.r, clear.g, clear.b, 1.0 };
    auto encoder = commandBuffer.makeRenderCommandEncoder(pass);
    if (!encoder)
        return;
    encoder->setLabel("Scene");
    // Returning here also avoids the division by the region's size further down, and leaves the
    // cached texts alone.
    if (frame.region.isEmpty()) {
        // Nothing of the scene shows; the pass only clears to the background.
        encoder->endEncoding();
        return;
    }
    encoder->setBytes(&frame.uniforms, sizeof(SceneUniforms), 1);
    // Computed once and shared by all renderers, as the wallpaper is constant.
    static const ScreenWallpaperUniforms wallpaper = screenWallpaperUniforms();
    encoder->setBytes(&wallpaper, sizeof(wallpaper), screenWallpaperIndex);
    // Unit 0 is shadowMapTextureIndex; text uses unit 1 and the device screen unit 2 in the same
    // way.
    encoder->setFragmentTexture(m_shadowMap.texture.get(), 0);
    encoder->setFragmentTexture(m_backdropShadow.texture.get(), backdropShadowTextureIndex);

    const RenderPipelines& pipelines = m_resources->pipelines();
    const int deviceCount = int(frame.devices.size());
    // The devices' solid parts come first, each in its slice of the depth range, so the backdrop
    // and the layers are shaded only where no device covers them. Text tests depth against the
    // devices, and glass and text then follow in stacking order: the picture is the one that
    // drawing every layer in order would give.
    for (int index = 0; index < deviceCount; ++index) {
        const DepthSlice slice = deviceDepthSlice(index, deviceCount);
        encoder->setViewport({ 0, 0, frame.width, frame.height, slice.near, slice.far });
        drawDeviceSolid(*encoder, frame.devices[std::size_t(index)], parts);
    }
    if (parts & backdropPart) {
        const DepthSlice backdropSlice = backdropDepthSlice(deviceCount);
        encoder->setViewport({ 0, 0, frame.width, frame.height, backdropSlice.near, backdropSlice.far });
        encoder->setDepthStencilState(*pipelines.depthState);
        encoder->setRenderPipelineState(*pipelines.studio);
        drawBackdrop(*encoder);
    }

    // The smaller ratio wins when the two differ: an 800 × 600 drawable showing a 400 × 400 region
    // gives 1.5, not 2.
    const double scale = std::min(frame.height / frame.region.height(), frame.width / frame.region.width());
    std::unordered_set<UUID> drawnTexts;
    // Counts the drawn devices already passed in stacking order. With the layers device, text,
    // device, the text gets depth position 1 of 2.
    std::size_t nextDevice = 0;
    for (const RenderScene::Layer* layer : frame.layers) {
        if (const auto* text = std::get_if<RenderScene::Text>(&layer->content)) {
            if (!(parts & textPart)) {
                // Not drawn in this pass, but recorded so that the prune at the end keeps its
                // texture.
                drawnTexts.insert(text->id);
                continue;
            }
            const double depth = textDepth(int(nextDevice), deviceCount);
            // Equal near and far values flatten the quad to a single depth, which is then tested
            // against the devices.
            encoder->setViewport({ 0, 0, frame.width, frame.height, depth, depth });
            if (drawText(*encoder, *text, frame, scale, *pipelines.overlay))
                drawnTexts.insert(text->id);
        } else if (nextDevice < frame.devices.size()
            && frame.devices[nextDevice].layer == std::get_if<RenderScene::Device>(&layer->content)) {
            // The same slice as for this device's solid parts, so the glass is tested at matching
            // depths. A device left out of the frame fails the pointer comparison above and does
            // not advance the index.
            const DepthSlice slice = deviceDepthSlice(int(nextDevice), deviceCount);
            encoder->setViewport({ 0, 0, frame.width, frame.height, slice.near, slice.far });
            if (parts & glassPart)
                drawDeviceGlass(*encoder, frame.devices[nextDevice]);
            ++nextDevice;
        }
    }
    encoder->endEncoding();
    // Texts outside the region were not recorded, so their textures are dropped here.
    m_textTextures->prune(drawnTexts);
}

// Draws the backdrop and the texts without any device. The backdrop is left out inside `hole`,
// where the clear colour stays, while texts are drawn across the whole target.
void ViewportRenderer::encodeFlatPass(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass,
                                      const Frame& frame, bool pruneTexts, const PixelBox& hole)
{
    const glm::vec4& clear = frame.uniforms.clearColor;
    pass.colorAttachment.clearColor = { clear.r, clear.g, clear.b, 1.0 };
    auto encoder = commandBuffer.makeRenderCommandEncoder(pass);
    if (!encoder)
        return;
    encoder->setLabel("Flat");
    const RenderPipelines& pipelines = m_resources->pipelines();
    std::unordered_set<UUID> drawnTexts;
    if (!frame.region.isEmpty()) {
        encoder->setBytes(&frame.uniforms, sizeof(SceneUniforms), 1);
        encoder->setFragmentTexture(m_shadowMap.texture.get(), 0);
        encoder->setFragmentTexture(m_backdropShadow.texture.get(), backdropShadowTextureIndex);
        encoder->setRenderPipelineState(*pipelines.flatStudio);
        if (hole.isEmpty()) {
            drawBackdrop(*encoder);
        } else {
            // The bands above and below the hole, and the pieces left and right of it.
            const int width = int(frame.width);
            const int height = int(frame.height);
            const int below = hole.y + hole.height;
            const int right = hole.x + hole.width;
            // In a 100 × 80 drawable, a hole at 20, 10 of size 30 × 40 leaves 100 × 10 above, 100
            // × 30 below, 20 × 40 left and 50 × 40 right: 6800 pixels, which is 8000 less the
            // hole's 1200. The pieces do not overlap, so no pixel is shaded twice.
            const gpu::PixelRegion around[] = { { 0, 0, width, hole.y },
                                                { 0, below, width, height - below },
                                                { 0, hole.y, hole.x, hole.height },
                                                { right, hole.y, width - right, hole.height } };
            for (const gpu::PixelRegion& piece : around) {
                // A hole that touches an edge of the drawable leaves an empty piece on that side.
                if (piece.width <= 0 || piece.height <= 0)
                    continue;
                encoder->setScissorRect(piece);
                drawBackdrop(*encoder);
            }
            // Lifted again so that the texts are not cut to the last piece.
            encoder->setScissorRect(std::nullopt);
        }
        const double scale = std::min(frame.height / frame.region.height(), frame.width / frame.region.width());
        for (const RenderScene::Layer* layer : frame.layers) {
            const auto* text = std::get_if<RenderScene::Text>(&layer->content);
            if (text && drawText(*encoder, *text, frame, scale, *pipelines.flatOverlay))
                drawnTexts.insert(text->id);
        }
    }
    encoder->endEncoding();
    // With pruneTexts false, textures of texts that this region does not show stay cached.
    if (pruneTexts)
        m_textTextures->prune(drawnTexts);
}

// Returns true only when the text was drawn, which callers use to decide which textures survive
// pruning. A text outside the region, or without a texture, is skipped without an error.
bool ViewportRenderer::drawText(gpu::RenderCommandEncoder& encoder, const RenderScene::Text& text, const Frame& frame,
                                double scale, const gpu::RenderPipelineState& pipeline)
{
    const Rect textFrame = textLayerFrame(text.center, text.content);
    const std::optional<Rect> pixels = visibleTextPixels(textFrame, frame.region, scale);
    if (!pixels)
        return false;
    const std::shared_ptr<gpu::Texture> texture
        = m_textTextures->texture(text.id, text.content, text.displayName, *m_device, scale, *pixels);
    if (!texture)
        return false;
    const RenderPipelines& pipelines = m_resources->pipelines();
    encoder.setRenderPipelineState(pipeline);
    encoder.setDepthStencilState(*pipelines.overlayDepthState);
    // Uses the texture's real size, so one texel covers one drawable pixel at this scale.
    const std::array<float, 4> quad = textQuad(textFrame, frame.region, scale, *pixels, texture->width(), texture->height());
    // The quad takes the slot that other draws fill with DrawUniforms, so each device part and the
    // backdrop must set its own again.
    encoder.setBytes(quad.data(), sizeof(quad), 2);
    encoder.setFragmentTexture(texture.get(), 1);
    encoder.drawPrimitives(gpu::PrimitiveType::triangleStrip, 0, 4);
    return true;
}

// Sets the pipeline, uniforms and buffers of one part. Depth state, cull mode, viewport and the
// screen texture are the caller's to set beforehand.
void ViewportRenderer::drawDevicePart(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device,
                                      DeviceMaterialSlot slot, const GPUMesh& mesh, bool screenTextured)
{
    const RenderScene::Device& layer = *device.layer;
    const SlotMaterial partMaterial = material(slot, layer.appearance, layer.spec.surface);
    const DrawUniforms draw = devicePartUniforms(slot, partMaterial, device.model, layer.spec, layer.screenFinish, screenTextured);
    encoder.setRenderPipelineState(m_resources->pipelines().devicePart(partMaterial.kind, layer.screenFinish));
    encoder.setBytes(&draw, sizeof(DrawUniforms), 2);
    encoder.setVertexBuffer(mesh.vertexBuffer.get(), 0, 0);
    encoder.drawIndexedTriangles(mesh.indexCount, *mesh.indexBuffer);
}

void ViewportRenderer::drawDeviceSolid(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device, unsigned parts)
{
    encoder.setDepthStencilState(*m_resources->pipelines().depthState);

    // A screen without an image shows the wallpaper; one whose image could not be uploaded shows
    // the black fallback in its place.
    const bool textured = device.layer->screenImage.has_value();
    encoder.setFragmentTexture(device.screen ? device.screen.get() : m_resources->screenTextures().fallback().get(), 2);

    // Nearest first: the depth test then skips the shading of what lies behind, such as the back
    // glass under the screen, and the nearest surface is drawn all the same.
    std::vector<const std::pair<DeviceMaterialSlot, GPUMesh>*> solid;
    for (const auto& part : *device.meshes) {
        const unsigned kind = part.first == DeviceMaterialSlot::screen ? screenPart : deviceBodyPart;
        // Cover glass is left to drawDeviceGlass, after the backdrop and the layers beneath. With
        // only screenPart in the mask, just the screen remains.
        if (part.first != DeviceMaterialSlot::coverGlass && (parts & kind))
            solid.push_back(&part);
    }
    // Measured from the mesh's centre in world space, so the order is an estimate; a wrong guess
    // costs shading time, not correctness, because the depth test decides.
    auto distance = [&](const GPUMesh& mesh) {
        return glm::distance(glm::vec3(device.model * glm::vec4(mesh.centre, 1.0f)), m_camera.eye);
    };
    std::stable_sort(solid.begin(), solid.end(),
                     [&](const auto* a, const auto* b) { return distance(a->second) < distance(b->second); });
    // A device is closed and its triangles face outward, so a solid part's back faces lie behind
    // a front: culled, they are neither rasterised nor, drawn before what covers them, shaded.
    encoder.setCullMode(gpu::CullMode::back);
    for (const auto* part : solid)
        drawDevicePart(encoder, device, part->first, part->second, textured);
    // Restored because the backdrop, texts and glass that follow on this encoder are drawn without
    // culling.
    encoder.setCullMode(gpu::CullMode::none);
}

void ViewportRenderer::drawDeviceGlass(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device)
{
    encoder.setDepthStencilState(*m_resources->pipelines().glassDepthState);
    for (const auto& [slot, mesh] : *device.meshes) {
        // Textured is passed as false because that flag matters only for the screen slot.
        if (slot == DeviceMaterialSlot::coverGlass)
            drawDevicePart(encoder, device, slot, mesh, false);
    }
}

} // namespace tolvo
