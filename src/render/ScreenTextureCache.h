#pragma once

#include "model/ImageAsset.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/uuid/UUID.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tolvo {

// The mipmapped textures of the screenshots shown on device screens, by image id, keeping the
// 16 most recently used. Shared by every renderer on one device, on the thread that made it.
class ScreenTextureCache {
public:
    // Throws RenderError::commandQueueUnavailable, or textureAllocationFailed("screen fallback").
    explicit ScreenTextureCache(std::shared_ptr<gpu::Device> device);
    ~ScreenTextureCache();
    ScreenTextureCache(const ScreenTextureCache&) = delete;
    ScreenTextureCache& operator=(const ScreenTextureCache&) = delete;

    // The image's texture, uploaded on first use; null when the image has no readable pixels or
    // no texture can be made for it (the caller shows `fallback` then). An image is known by its
    // id only. Throws RenderError when the GPU fails to fill the texture's mipmaps; nothing is
    // cached then, and the next call uploads the image again.
    std::shared_ptr<gpu::Texture> texture(const ImageAsset& image);
    // One opaque black pixel, shown in place of an image that cannot be uploaded.
    const std::shared_ptr<gpu::Texture>& fallback() const { return m_fallback; }

    std::size_t capacity() const { return m_capacity; }
    // Ids of the cached textures, least recently used first.
    const std::vector<UUID>& recent() const { return m_recent; }

    // Runs on each upload's command buffer just before it is committed; tests make uploads fail
    // with it.
    void setBeforeUploadCommit(std::function<void(gpu::CommandBuffer&)> hook) { m_beforeUploadCommit = std::move(hook); }

private:
    std::shared_ptr<gpu::Texture> upload(const ImageAsset& image);
    void touch(const UUID& id);

    std::shared_ptr<gpu::Device> m_device;
    std::shared_ptr<gpu::CommandQueue> m_commandQueue;
    std::unordered_map<UUID, std::shared_ptr<gpu::Texture>> m_textures;
    std::vector<UUID> m_recent;
    std::size_t m_capacity = 16;
    std::shared_ptr<gpu::Texture> m_fallback;
    std::function<void(gpu::CommandBuffer&)> m_beforeUploadCommit;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace tolvo
