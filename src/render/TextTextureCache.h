#pragma once

#include "model/TextContent.h"
#include "platform/geometry/Geometry.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Texture.h"
#include "platform/uuid/UUID.h"

#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace tolvo {

// One rasterised texture per text layer, made again only when what it shows changes: its
// content, the drawing scale or the visible part of the box. Each renderer has its own and
// prunes it after every frame. Used only on the thread that made it.
class TextTextureCache {
public:
    struct Entry {
        TextContent content;
        double scale = 0;
        Rect pixels;
        std::shared_ptr<gpu::Texture> texture;
    };

    TextTextureCache() = default;
    ~TextTextureCache();
    TextTextureCache(const TextTextureCache&) = delete;
    TextTextureCache& operator=(const TextTextureCache&) = delete;

    // The texture of the part `pixels` of the layer's text rasterised at `scale` drawable pixels
    // per scene pixel (`pixels` in those pixels, origin at the box's top-left corner). A cached
    // texture is kept only when content, scale and pixels are exactly equal. Null when nothing
    // can be drawn; the layer's entry is dropped then, unless only the texture could not be made.
    std::shared_ptr<gpu::Texture> texture(const UUID& layerID, const TextContent& content,
                                          const std::string& displayName, gpu::Device& device, double scale,
                                          const Rect& pixels);

    // Drops the entry of every layer not in `drawn`.
    void prune(const std::unordered_set<UUID>& drawn);

    const std::unordered_map<UUID, Entry>& entries() const { return m_entries; }

private:
    std::unordered_map<UUID, Entry> m_entries;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace tolvo
