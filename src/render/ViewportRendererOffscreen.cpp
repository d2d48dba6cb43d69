#include "render/ViewportRenderer.h"

#include "platform/async/Awaitables.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderError.h"
#include "platform/logging/Logging.h"
#include "render/OffscreenTiling.h"
#include "render/RenderTargets.h"

#include <chrono>
#include <new>

namespace tolvo {

namespace {

constexpr gpu::PixelFormat colorFormat = gpu::PixelFormat::bgra8Unorm_srgb;

std::string offscreenName(gpu::PixelFormat format)
{
    return "offscreen " + gpu::toString(format);
}

// The last tile's textures, kept for the next render of the same size: an export renders scene
// after scene at one size, and making and clearing some hundred megabytes of attachments for
// each would cost more than drawing it. One set at most, so memory stays bounded; it is never
// destroyed, because the process may end after the GPU context is gone.
struct IdleTargets {
    std::uint64_t device = 0;
    gpu::RenderPassDescriptor pass;
};

std::optional<IdleTargets>& idleTargets()
{
    static auto* idle = new std::optional<IdleTargets>();
    return *idle;
}

// The three textures of one tile: multisampled colour and depth, and the resolved colour.
gpu::RenderPassDescriptor makeTilePass(gpu::Device& device, int width, int height)
{
    std::optional<IdleTargets>& idle = idleTargets();
    if (idle && idle->device == device.registryID() && idle->pass.colorAttachment.texture->width() == width
        && idle->pass.colorAttachment.texture->height() == height) {
        gpu::RenderPassDescriptor pass = std::move(idle->pass);
        idle.reset();
        return pass;
    }
    idle.reset();
    return makeRenderTargets(device, width, height, "offscreen");
}

void keepTilePass(gpu::Device& device, gpu::RenderPassDescriptor pass)
{
    idleTargets() = IdleTargets { device.registryID(), std::move(pass) };
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

std::shared_ptr<gpu::CommandBuffer> ViewportRenderer::makeCommandBuffer()
{
    std::shared_ptr<gpu::CommandBuffer> commandBuffer = m_commandQueue->makeCommandBuffer();
    if (!commandBuffer)
        throw RenderError::commandQueueUnavailable();
    commandBuffer->setLabel("Offscreen");
    return commandBuffer;
}

void ViewportRenderer::throwIfFailed(const gpu::CommandBuffer& commandBuffer) const
{
    if (commandBuffer.status() != gpu::CommandBuffer::Status::error)
        return;
    qCWarning(tolvoRenderLog, "Offscreen render failed: %s", commandBuffer.error().c_str());
    // A picture the GPU did not finish must not pass for the scene; the error says what failed
    // (a lost context among them).
    throw RenderError::renderFailed(commandBuffer.error());
}

Task<OffscreenImage> ViewportRenderer::renderOffscreen(int width, int height, std::optional<Rect> region,
                                                       std::shared_ptr<OffscreenTimings> timings)
{
    // The render outlives this call's suspensions; hold the renderer for it where it is shared.
    const std::shared_ptr<ViewportRenderer> self = weak_from_this().lock();
    if (width < 1 || height < 1 || width > maximumOffscreenSide || height > maximumOffscreenSide)
        throw RenderError::textureAllocationFailed(offscreenName(colorFormat));

    const RenderScene scene = m_scene();
    const Rect whole = region.value_or(Rect(0, 0, scene.size.width, scene.size.height));
    const float aspect = region ? float(scene.size.width / scene.size.height) : float(double(width) / height);

    OffscreenImage image;
    image.width = width;
    image.height = height;
    try {
        image.bytes.resize(image.bytesPerRow() * std::size_t(height));
    } catch (const std::bad_alloc&) {
        throw RenderError::textureAllocationFailed(offscreenName(colorFormat));
    }

    const std::vector<OffscreenTile> tiles = offscreenTiles(width, height, whole, m_maximumTileSide);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const OffscreenTile tile = tiles[index];
        gpu::RenderPassDescriptor pass = makeTilePass(*m_device, tile.width, tile.height);
        if (timings) {
            renderTileMeasured(scene, pass, tile.region, aspect, *timings);
        } else {
            const std::shared_ptr<gpu::CommandBuffer> commandBuffer = encodeTile(scene, pass, tile.region, aspect);
            auto completion = awaitCompletion<bool>([commandBuffer](Resumer<bool> resume) {
                commandBuffer->addCompletedHandler([resume] { resume(true); });
                commandBuffer->commit();
            });
            co_await completion;
            settleShadowMap(*commandBuffer);
            throwIfFailed(*commandBuffer);
        }

        const auto readStart = std::chrono::steady_clock::now();
        std::uint8_t* origin = image.bytes.data() + std::size_t(tile.y) * image.bytesPerRow() + std::size_t(tile.x) * 4;
        if (!pass.colorAttachment.resolveTexture->getBytes(origin, image.bytesPerRow(), { 0, 0, tile.width, tile.height }))
            throw RenderError::textureAllocationFailed(offscreenName(colorFormat));
        if (timings)
            timings->readbackMs += millisecondsSince(readStart);
        keepTilePass(*m_device, std::move(pass));
    }
    co_return image;
}

std::shared_ptr<gpu::CommandBuffer> ViewportRenderer::encodeTile(const RenderScene& scene,
                                                                const gpu::RenderPassDescriptor& pass,
                                                                const Rect& region, float aspect)
{
    std::shared_ptr<gpu::CommandBuffer> commandBuffer = makeCommandBuffer();
    const Frame frame = prepareFrame(scene, region, pass.colorAttachment.texture->width(),
                                     pass.colorAttachment.texture->height(), aspect);
    encodeShadowPass(*commandBuffer, frame);
    encodeScenePass(*commandBuffer, pass, frame);
    return commandBuffer;
}

void ViewportRenderer::renderTileMeasured(const RenderScene& scene, const gpu::RenderPassDescriptor& pass,
                                          const Rect& region, float aspect, OffscreenTimings& timings)
{
    const Frame frame = prepareFrame(scene, region, pass.colorAttachment.texture->width(),
                                     pass.colorAttachment.texture->height(), aspect);
    auto run = [&](double& total, const std::function<void(gpu::CommandBuffer&)>& encode) {
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<gpu::CommandBuffer> commandBuffer = makeCommandBuffer();
        encode(*commandBuffer);
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        settleShadowMap(*commandBuffer);
        throwIfFailed(*commandBuffer);
        total += millisecondsSince(start);
    };
    ShadowSource source = shadowSource(frame);
    if (!source.mapValid) {
        m_shadowLighting.reset();
        run(timings.shadowMapMs, [&](gpu::CommandBuffer& commandBuffer) { encodeShadowMap(commandBuffer, frame); });
        m_shadowCasters = source.casters;
        m_shadowLighting = frame.scene->lighting;
    }
    if (!source.backdropValid) {
        m_backdropShadowFraming.reset();
        run(timings.backdropShadowMs, [&](gpu::CommandBuffer& commandBuffer) { encodeBackdropShadow(commandBuffer, frame); });
        m_backdropShadowFraming = BackdropFraming { frame.scene->size, frame.aspect };
    }

    // Each part of the scene pass in a pass of its own, in the order the scene pass draws them,
    // every pass after the first keeping what the one before drew.
    gpu::RenderPassDescriptor part = pass;
    part.colorAttachment.storeAction = gpu::StoreAction::store;
    part.depthAttachment.storeAction = gpu::StoreAction::store;
    const std::pair<unsigned, double*> parts[] = {
        { 0u, &timings.clearMs },          { deviceBodyPart, &timings.deviceMs }, { screenPart, &timings.screenMs },
        { backdropPart, &timings.backdropMs }, { textPart, &timings.textMs },     { glassPart, &timings.glassMs },
    };
    for (const auto& [drawn, total] : parts) {
        run(*total, [&](gpu::CommandBuffer& commandBuffer) { encodeScenePass(commandBuffer, part, frame, drawn); });
        part.colorAttachment.loadAction = gpu::LoadAction::load;
        part.depthAttachment.loadAction = gpu::LoadAction::load;
    }
    // A pass that draws nothing but keeps and resolves the multisampled colour.
    gpu::RenderPassDescriptor resolve;
    resolve.colorAttachment = pass.colorAttachment;
    resolve.colorAttachment.loadAction = gpu::LoadAction::load;
    run(timings.resolveMs, [&](gpu::CommandBuffer& commandBuffer) {
        if (auto encoder = commandBuffer.makeRenderCommandEncoder(resolve))
            encoder->endEncoding();
    });
}

} // namespace tolvo
