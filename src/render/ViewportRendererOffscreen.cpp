#include "render/ViewportRenderer.h"

#include "platform/async/Awaitables.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "platform/gpu/RenderError.h"
#include "platform/logging/Logging.h"
#include "render/OffscreenTiling.h"
#include "render/RenderTargets.h"

#include <array>
#include <chrono>
#include <unordered_set>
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
// each would cost more than drawing it. One multisampled set and one single-sampled picture at
// most, so memory stays bounded; they are never destroyed, because the process may end after
// the GPU context is gone.
struct IdleTargets {
    std::uint64_t device = 0;
    gpu::RenderPassDescriptor pass;
};

std::optional<IdleTargets>& idleTargets(bool multisampled)
{
    static auto* idle = new std::array<std::optional<IdleTargets>, 2>();
    return (*idle)[multisampled ? 1 : 0];
}

std::optional<gpu::RenderPassDescriptor> takeIdle(gpu::Device& device, bool multisampled, int width, int height)
{
    std::optional<IdleTargets>& idle = idleTargets(multisampled);
    if (idle && idle->device == device.registryID() && idle->pass.colorAttachment.texture->width() == width
        && idle->pass.colorAttachment.texture->height() == height) {
        gpu::RenderPassDescriptor pass = std::move(idle->pass);
        idle.reset();
        return pass;
    }
    idle.reset();
    return std::nullopt;
}

// The three textures of one multisampled tile: colour and depth, and the resolved colour.
gpu::RenderPassDescriptor makeTilePass(gpu::Device& device, int width, int height)
{
    if (std::optional<gpu::RenderPassDescriptor> idle = takeIdle(device, true, width, height))
        return std::move(*idle);
    return makeRenderTargets(device, width, height, "offscreen");
}

// One single-sampled colour texture, for the picture around the devices.
gpu::RenderPassDescriptor makeFlatPass(gpu::Device& device, int width, int height)
{
    if (std::optional<gpu::RenderPassDescriptor> idle = takeIdle(device, false, width, height))
        return std::move(*idle);
    return makeFlatTarget(device, width, height, "offscreen");
}

void keepTilePass(gpu::Device& device, gpu::RenderPassDescriptor pass)
{
    const bool multisampled = pass.colorAttachment.texture->sampleCount() > 1;
    idleTargets(multisampled) = IdleTargets { device.registryID(), std::move(pass) };
}

// The texture a pass's picture can be read back from.
const gpu::Texture& readableTexture(const gpu::RenderPassDescriptor& pass)
{
    return pass.colorAttachment.resolveTexture ? *pass.colorAttachment.resolveTexture : *pass.colorAttachment.texture;
}

// Strips a picture is read back in when its rows are awaited: enough that the first bands start
// early in the read-back, few enough that each read stays a large copy.
constexpr int readBackStrips = 8;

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
                                                       std::shared_ptr<OffscreenTimings> timings, OffscreenRowsFinal rowsFinal)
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
        // Where the devices show, they are drawn multisampled over a single-sampled picture of
        // the rest; a tile they fill is multisampled whole.
        const std::optional<PixelBox> box = compositeBox(prepareFrame(scene, tile.region, tile.width, tile.height, aspect));
        // Passes in the order their pictures are laid into the image, with their place in the tile.
        std::vector<std::pair<gpu::RenderPassDescriptor, PixelBox>> passes;
        if (!box) {
            passes.emplace_back(makeTilePass(*m_device, tile.width, tile.height), PixelBox { 0, 0, tile.width, tile.height });
        } else {
            passes.emplace_back(makeFlatPass(*m_device, tile.width, tile.height), PixelBox { 0, 0, tile.width, tile.height });
            if (!box->isEmpty())
                passes.emplace_back(makeTilePass(*m_device, box->width, box->height), *box);
        }
        auto regionOf = [&](const PixelBox& part) {
            const double scaleX = tile.region.width() / tile.width;
            const double scaleY = tile.region.height() / tile.height;
            return Rect::fromEdges(tile.region.minX() + part.x * scaleX, tile.region.minY() + part.y * scaleY,
                                   tile.region.minX() + (part.x + part.width) * scaleX,
                                   tile.region.minY() + (part.y + part.height) * scaleY);
        };

        if (timings) {
            if (box) {
                renderFlatMeasured(scene, passes.front().first, tile.region, aspect, *box, *timings);
                if (passes.size() > 1)
                    renderTileMeasured(scene, passes.back().first, regionOf(passes.back().second), aspect, *timings);
            } else {
                renderTileMeasured(scene, passes.front().first, tile.region, aspect, *timings);
            }
        } else {
            std::shared_ptr<gpu::CommandBuffer> commandBuffer;
            if (box) {
                commandBuffer = makeCommandBuffer();
                const Frame flat = prepareFrame(scene, tile.region, tile.width, tile.height, aspect);
                encodeShadowPass(*commandBuffer, flat);
                encodeFlatPass(*commandBuffer, passes.front().first, flat, passes.size() == 1, *box);
                if (passes.size() > 1) {
                    const PixelBox& part = passes.back().second;
                    const Frame devices = prepareFrame(scene, regionOf(part), part.width, part.height, aspect);
                    encodeScenePass(*commandBuffer, passes.back().first, devices);
                }
            } else {
                commandBuffer = encodeTile(scene, passes.front().first, tile.region, aspect);
            }
            auto completion = awaitCompletion<bool>([commandBuffer](Resumer<bool> resume) {
                commandBuffer->addCompletedHandler([resume] { resume(true); });
                commandBuffer->commit();
            });
            co_await completion;
            settleShadowMap(*commandBuffer);
            throwIfFailed(*commandBuffer);
        }

        const auto readStart = std::chrono::steady_clock::now();
        // Read back in strips of rows when someone waits for rows (a picture in one tile): each
        // strip is final once every pass has laid its part of it, and is told of while the next
        // is read.
        const int strips = rowsFinal && tiles.size() == 1 ? std::min(tile.height, readBackStrips) : 1;
        for (int strip = 0; strip < strips; ++strip) {
            const int first = int(std::int64_t(tile.height) * strip / strips);
            const int end = int(std::int64_t(tile.height) * (strip + 1) / strips);
            for (auto& [pass, part] : passes) {
                const int from = std::max(first, part.y);
                const int to = std::min(end, part.y + part.height);
                if (from >= to)
                    continue;
                std::uint8_t* origin = image.bytes.data() + std::size_t(tile.y + from) * image.bytesPerRow()
                    + std::size_t(tile.x + part.x) * 4;
                if (!readableTexture(pass).getBytes(origin, image.bytesPerRow(), { 0, from - part.y, part.width, to - from }))
                    throw RenderError::textureAllocationFailed(offscreenName(colorFormat));
            }
            if (strips > 1)
                rowsFinal(image, tile.y + first, tile.y + end);
        }
        if (timings)
            timings->readbackMs += millisecondsSince(readStart);
        for (auto& entry : passes)
            keepTilePass(*m_device, std::move(entry.first));
    }
    co_return image;
}

std::optional<PixelBox> ViewportRenderer::compositeBox(const Frame& frame) const
{
    if (!m_compositesAroundDevices)
        return std::nullopt;
    const int width = int(frame.width);
    const int height = int(frame.height);
    std::vector<Rect> bounds;
    for (const DrawnDevice& device : frame.devices) {
        const glm::mat4 transform = frame.uniforms.viewProjection * device.model;
        for (const auto& [slot, mesh] : *device.meshes) {
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec4 clip = transform
                    * glm::vec4(corner & 1 ? mesh.high.x : mesh.low.x, corner & 2 ? mesh.high.y : mesh.low.y,
                                corner & 4 ? mesh.high.z : mesh.low.z, 1.0f);
                // A part reaching behind the camera has no bounds on the picture.
                if (clip.w < 1e-3f)
                    return std::nullopt;
                const double x = (double(clip.x) / clip.w + 1) * 0.5 * width;
                const double y = (1 - double(clip.y) / clip.w) * 0.5 * height;
                bounds.push_back(Rect::fromEdges(x, y, x, y));
            }
        }
    }
    const PixelBox box = devicePixelBox(bounds, width, height);
    if (!compositesAroundBox(box, width, height))
        return std::nullopt;
    return box;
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

void ViewportRenderer::runMeasured(double& total, const std::function<void(gpu::CommandBuffer&)>& encode)
{
    const auto start = std::chrono::steady_clock::now();
    std::shared_ptr<gpu::CommandBuffer> commandBuffer = makeCommandBuffer();
    encode(*commandBuffer);
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    settleShadowMap(*commandBuffer);
    throwIfFailed(*commandBuffer);
    total += millisecondsSince(start);
}

void ViewportRenderer::renderShadowsMeasured(const Frame& frame, OffscreenTimings& timings)
{
    ShadowSource source = shadowSource(frame);
    if (!source.mapValid) {
        m_shadowLighting.reset();
        runMeasured(timings.shadowMapMs, [&](gpu::CommandBuffer& commandBuffer) { encodeShadowMap(commandBuffer, frame); });
        m_shadowCasters = source.casters;
        m_shadowLighting = frame.scene->lighting;
    }
    if (!source.backdropValid) {
        m_backdropShadowFraming.reset();
        runMeasured(timings.backdropShadowMs,
                    [&](gpu::CommandBuffer& commandBuffer) { encodeBackdropShadow(commandBuffer, frame); });
        m_backdropShadowFraming = BackdropFraming { frame.scene->size, frame.aspect };
    }
}

void ViewportRenderer::renderFlatMeasured(const RenderScene& scene, const gpu::RenderPassDescriptor& pass,
                                          const Rect& region, float aspect, const PixelBox& hole,
                                          OffscreenTimings& timings)
{
    const Frame frame = prepareFrame(scene, region, pass.colorAttachment.texture->width(),
                                     pass.colorAttachment.texture->height(), aspect);
    renderShadowsMeasured(frame, timings);
    runMeasured(timings.flatMs,
                [&](gpu::CommandBuffer& commandBuffer) { encodeFlatPass(commandBuffer, pass, frame, false, hole); });
}

void ViewportRenderer::renderTileMeasured(const RenderScene& scene, const gpu::RenderPassDescriptor& pass,
                                          const Rect& region, float aspect, OffscreenTimings& timings)
{
    const Frame frame = prepareFrame(scene, region, pass.colorAttachment.texture->width(),
                                     pass.colorAttachment.texture->height(), aspect);
    renderShadowsMeasured(frame, timings);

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
        runMeasured(*total, [&, drawn = drawn](gpu::CommandBuffer& commandBuffer) { encodeScenePass(commandBuffer, part, frame, drawn); });
        part.colorAttachment.loadAction = gpu::LoadAction::load;
        part.depthAttachment.loadAction = gpu::LoadAction::load;
    }
    // A pass that draws nothing but keeps and resolves the multisampled colour.
    gpu::RenderPassDescriptor resolve;
    resolve.colorAttachment = pass.colorAttachment;
    resolve.colorAttachment.loadAction = gpu::LoadAction::load;
    runMeasured(timings.resolveMs, [&](gpu::CommandBuffer& commandBuffer) {
        if (auto encoder = commandBuffer.makeRenderCommandEncoder(resolve))
            encoder->endEncoding();
    });
}

} // namespace tolvo
