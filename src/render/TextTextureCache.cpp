/*
 * Rasterises text layers into textures and reuses them while their inputs stay equal. texture()
 * looks up the layer's single entry, and renders and uploads a replacement on a mismatch; prune()
 * removes layers that were not drawn.
 */
#include "render/TextTextureCache.h"

#include "platform/logging/Logging.h"

#include <cstddef>
#include <thread>

namespace tolvo {

TextTextureCache::~TextTextureCache()
{
    if (std::this_thread::get_id() != m_thread)
        qCCritical(tolvoRenderLog, "A text texture cache was released off the thread that made it");
}

std::shared_ptr<gpu::Texture> TextTextureCache::texture(const UUID& layerID, const TextContent& content,
                                                        const std::string& displayName, gpu::Device& device,
                                                        double scale, const Rect& pixels)
{
    const auto found = m_entries.find(layerID);
    // The display name is not compared, so a renamed layer keeps its old texture label until it is
    // rasterised again.
    if (found != m_entries.end() && found->second.content == content && found->second.scale == scale
        && found->second.pixels == pixels)
        return found->second.texture;

    const std::optional<TextBitmap> bitmap = content.renderBitmap(pixels, scale);
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0
        || bitmap->bytes.size() != std::size_t(bitmap->width) * std::size_t(bitmap->height) * 4) {
        m_entries.erase(layerID);
        return nullptr;
    }
    // The bitmap's premultiplied sRGB values are sampled as they are, undecoded: the overlay
    // blends them in sRGB, as they were drawn.
    auto texture = device.makeTexture({ gpu::PixelFormat::bgra8Unorm, bitmap->width, bitmap->height });
    // An older entry may stay here, but it is returned only to a request that matches it.
    if (!texture)
        return nullptr;
    texture->setLabel("Text " + displayName);
    if (!texture->replaceRegion({ 0, 0, bitmap->width, bitmap->height }, 0, bitmap->bytes.data(),
                                std::size_t(bitmap->width) * 4))
        return nullptr;
    // Stored only after the pixels are uploaded, so an entry never holds an unfilled texture. It
    // replaces the layer's previous entry.
    m_entries[layerID] = Entry { content, scale, pixels, texture };
    return texture;
}

void TextTextureCache::prune(const std::unordered_set<UUID>& drawn)
{
    std::erase_if(m_entries, [&](const auto& entry) { return !drawn.contains(entry.first); });
}

} // namespace tolvo
