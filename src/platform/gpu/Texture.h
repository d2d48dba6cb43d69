#pragma once

#include "platform/gpu/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

enum class TextureUsage : unsigned {
    shaderRead = 1,
    renderTarget = 2,
    shaderReadAndRenderTarget = 3,
};

// Where a texture lives. Multisampled attachments that are never read back ("memoryless") and
// private ones are the same thing here: a multisampled renderbuffer.
enum class StorageMode {
    shared,
    privateStorage,
    memoryless,
};

struct TextureDescriptor {
    PixelFormat pixelFormat = PixelFormat::bgra8Unorm_srgb;
    int width = 1;
    int height = 1;
    bool mipmapped = false;
    int sampleCount = 1;
    TextureUsage usage = TextureUsage::shaderRead;
    StorageMode storageMode = StorageMode::shared;
};

// A rectangle of texels, row 0 at the top.
struct PixelRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A two-dimensional texture; with more than one sample, a render target only. Row 0 is the
// image's top row both when written and when read back, and texture coordinate (0, 0) samples
// the top-left texel.
class Texture {
public:
    Texture(std::shared_ptr<detail::GLContext> context, const TextureDescriptor& descriptor,
            std::uint32_t name, int mipmapLevelCount);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    PixelFormat pixelFormat() const { return m_descriptor.pixelFormat; }
    int width() const { return m_descriptor.width; }
    int height() const { return m_descriptor.height; }
    int sampleCount() const { return m_descriptor.sampleCount; }
    int mipmapLevelCount() const { return m_levels; }
    const TextureDescriptor& descriptor() const { return m_descriptor; }
    const std::string& label() const { return m_label; }
    void setLabel(const std::string& label);

    // Writes texels of one mipmap level from memory whose rows are `bytesPerRow` apart.
    // False when the region lies outside the level or the texture is multisampled.
    bool replaceRegion(const PixelRegion& region, int level, const void* bytes, std::size_t bytesPerRow);
    // Reads texels of one mipmap level back, waiting for the GPU work that writes them.
    bool getBytes(void* bytes, std::size_t bytesPerRow, const PixelRegion& region, int level = 0) const;

    // A renderbuffer backs multisampled textures, a texture object every other one.
    bool isRenderbuffer() const { return m_descriptor.sampleCount > 1; }
    std::uint32_t glName() const { return m_name; }

private:
    bool contains(const PixelRegion& region, int level) const;
    bool canTransfer(const PixelRegion& region, int level, std::size_t bytesPerRow) const;

    std::shared_ptr<detail::GLContext> m_context;
    TextureDescriptor m_descriptor;
    std::uint32_t m_name;
    int m_levels;
    std::string m_label;
};

} // namespace tolvo::gpu
