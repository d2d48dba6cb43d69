#pragma once

#include "platform/gpu/Buffer.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SamplerState.h"
#include "platform/gpu/Texture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

class CommandBuffer;

// In attachment pixels with the origin at the top left; depth maps clip depth 0…1 onto
// znear…zfar.
struct Viewport {
    double originX = 0;
    double originY = 0;
    double width = 0;
    double height = 0;
    double znear = 0;
    double zfar = 1;
};

enum class PrimitiveType {
    triangle,
    triangleStrip,
};

// Which side of a triangle is not drawn. The front is the side whose corners run counter-
// clockwise in the model's right-handed space, the side fragment functions see as front facing.
enum class CullMode {
    none,
    front,
    back,
};

// Encodes the draws of one render pass. A new pass starts with the whole attachment as
// viewport, depth that always passes and is not written, no blending, no depth bias and no
// culling.
// Objects handed to the encoder must stay alive until the draw that uses them is encoded.
// Misuse (a draw without a pipeline, a pipeline for other attachments) is recorded as the
// command buffer's error and the draw is dropped.
class RenderCommandEncoder {
public:
    static std::unique_ptr<RenderCommandEncoder> begin(std::shared_ptr<detail::GLContext> context,
                                                       CommandBuffer& commandBuffer,
                                                       const RenderPassDescriptor& pass, std::string& failure);
    ~RenderCommandEncoder();
    RenderCommandEncoder(const RenderCommandEncoder&) = delete;
    RenderCommandEncoder& operator=(const RenderCommandEncoder&) = delete;

    void setLabel(const std::string& label) { m_label = label; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void setRenderPipelineState(const RenderPipelineState& pipeline);
    void setDepthStencilState(const DepthStencilState& state);
    void setViewport(const Viewport& viewport);
    // Limits the draws that follow to `rect` (pixels of the attachments, origin top left);
    // none lets them reach every pixel again, as at the start of the pass.
    void setScissorRect(const std::optional<PixelRegion>& rect);
    void setCullMode(CullMode mode);
    // Constant bias, bias per unit of depth slope, and the largest bias applied (0: no limit).
    void setDepthBias(float depthBias, float slopeScale, float clamp);
    // Copies the bytes into uniform block `index`; both shader stages see the same blocks.
    void setBytes(const void* bytes, std::size_t length, unsigned index);
    void setVertexBuffer(const Buffer* buffer, std::size_t offset, unsigned index);
    void setFragmentTexture(const Texture* texture, unsigned index);
    void setFragmentSamplerState(const SamplerState* sampler, unsigned index);

    // Triangles of 32-bit indices.
    void drawIndexedTriangles(std::size_t indexCount, const Buffer& indexBuffer, std::size_t indexBufferOffset = 0);
    void drawPrimitives(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount);

    void endEncoding();

private:
    RenderCommandEncoder(std::shared_ptr<detail::GLContext> context, CommandBuffer& commandBuffer,
                         const RenderPassDescriptor& pass);
    bool attach(std::string& failure);
    bool prepareDraw();
    void fail(const std::string& error);

    std::shared_ptr<detail::GLContext> m_context;
    CommandBuffer& m_commandBuffer;
    RenderPassDescriptor m_pass;
    std::string m_label;
    int m_width = 0;
    int m_height = 0;
    int m_sampleCount = 1;
    std::uint32_t m_framebuffer = 0;
    bool m_ended = false;
    const RenderPipelineState* m_pipeline = nullptr;
    const Buffer* m_vertexBuffer = nullptr;
    std::size_t m_vertexOffset = 0;
};

} // namespace tolvo::gpu
