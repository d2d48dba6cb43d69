/*
 * Uploads screenshots as mipmapped textures and keeps the recently used ones. texture() answers
 * from the map or calls upload(), and touch() then moves the id to the end of the recency list and
 * evicts from its front. The map and the list must hold the same ids, so they change together.
 * Uploads block the calling thread until the GPU has finished, which is why a returned texture can
 * be sampled at once.
 */
#include "render/ScreenTextureCache.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/RenderError.h"
#include "platform/logging/Logging.h"

#include <algorithm>
#include <thread>

namespace tolvo {

ScreenTextureCache::ScreenTextureCache(std::shared_ptr<gpu::Device> device)
    : m_device(std::move(device))
{
    m_commandQueue = m_device->makeCommandQueue();
    if (!m_commandQueue)
        throw RenderError::commandQueueUnavailable();
    m_commandQueue->setLabel("Screen uploads");
    m_fallback = m_device->makeTexture({ gpu::PixelFormat::rgba8Unorm_srgb, 1, 1 });
    const std::uint8_t opaqueBlack[4] = { 0, 0, 0, 255 };
    // The fallback is made up front and its failure is fatal, so fallback() never returns null.
    if (!m_fallback || !m_fallback->replaceRegion({ 0, 0, 1, 1 }, 0, opaqueBlack, 4))
        throw RenderError::textureAllocationFailed("screen fallback");
    m_fallback->setLabel("Screen fallback");
}

ScreenTextureCache::~ScreenTextureCache()
{
    // Only reports the wrong thread; the members are released all the same.
    if (std::this_thread::get_id() != m_thread)
        qCCritical(tolvoRenderLog, "A screen texture cache was released off the thread that made it");
}

std::shared_ptr<gpu::Texture> ScreenTextureCache::texture(const ImageAsset& image)
{
    if (const auto found = m_textures.find(image.id); found != m_textures.end()) {
        auto texture = found->second;
        touch(image.id);
        return texture;
    }
    auto texture = upload(image);
    // Nothing is remembered about an image without a texture, so the next call tries it again.
    if (!texture)
        return nullptr;
    texture->setLabel("Screen " + image.name);
    m_textures[image.id] = texture;
    touch(image.id);
    return texture;
}

void ScreenTextureCache::touch(const UUID& id)
{
    // Removing the id first keeps it in the list once. With 16 ids cached, a seventeenth goes to
    // the back and the front one loses its texture; the id just touched is never the one evicted.
    std::erase(m_recent, id);
    m_recent.push_back(id);
    while (m_recent.size() > m_capacity) {
        m_textures.erase(m_recent.front());
        m_recent.erase(m_recent.begin());
    }
}

std::shared_ptr<gpu::Texture> ScreenTextureCache::upload(const ImageAsset& image)
{
    // Decoded images are already 8-bit sRGB RGBA with rows of exactly four bytes per pixel.
    const RGBAImage* bitmap = image.image.get();
    // The byte count must match exactly, because replaceRegion is given only a pointer and a row
    // length.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0
        || bitmap->bytes.size() != bitmap->bytesPerRow() * std::size_t(bitmap->height))
        return nullptr;
    auto texture = m_device->makeTexture({ gpu::PixelFormat::rgba8Unorm_srgb, bitmap->width, bitmap->height, true });
    if (!texture
        || !texture->replaceRegion({ 0, 0, bitmap->width, bitmap->height }, 0, bitmap->bytes.data(), bitmap->bytesPerRow()))
        return nullptr;
    // Its own queue, so an upload never waits behind a frame's work; the main thread waits
    // for the mipmaps before the texture is used. A texture whose smaller levels were never
    // drawn would show garbage wherever the screen is minified, so a failure here is an error.
    auto commandBuffer = m_commandQueue->makeCommandBuffer();
    if (!commandBuffer)
        throw RenderError::commandQueueUnavailable();
    commandBuffer->setLabel("Screen upload");
    if (auto blit = commandBuffer->makeBlitCommandEncoder()) {
        blit->generateMipmaps(*texture);
        blit->endEncoding();
    } else {
        // Noted on the buffer rather than thrown, so the commit and the status check below still
        // run.
        commandBuffer->recordError("no blit encoder for the mipmaps");
    }
    if (m_beforeUploadCommit)
        m_beforeUploadCommit(*commandBuffer);
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    if (commandBuffer->status() == gpu::CommandBuffer::Status::error) {
        qCWarning(tolvoRenderLog, "The mipmaps of screenshot \u201C%s\u201D failed: %s", image.name.c_str(),
                  commandBuffer->error().c_str());
        // A lost device is reported differently from a failure of this one texture, so callers can
        // tell them apart.
        if (m_device->isLost())
            throw RenderError::commandQueueUnavailable();
        throw RenderError::textureAllocationFailed("Screen " + image.name);
    }
    return texture;
}

} // namespace tolvo
