#pragma once

#include "platform/gpu/Library.h"
#include "platform/gpu/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

enum class VertexFormat {
    float1,
    float2,
    float3,
    float4,
};

// One attribute read from vertex buffer 0; its index in `VertexDescriptor::attributes` is its
// shader location.
struct VertexAttribute {
    VertexFormat format = VertexFormat::float3;
    std::size_t offset = 0;
};

// Interleaved vertices in one buffer at index 0, one step per vertex.
struct VertexDescriptor {
    std::vector<VertexAttribute> attributes;
    std::size_t stride = 0;
};

enum class BlendMode {
    off,
    // Source colour and alpha times one plus destination times one minus source alpha.
    premultiplied,
};

// What a pipeline's fragment output and its blending mean on an sRGB colour attachment.
enum class BlendSpace {
    // Linear light: the output is encoded as it is stored, and blending decodes what is stored.
    linear,
    // The stored sRGB values themselves, as 2D compositors mix premultiplied pixels: the output
    // is stored as it is and blended with what is stored, neither decoded nor encoded.
    encoded,
};

struct RenderPipelineDescriptor {
    std::string label;
    std::shared_ptr<const Function> vertexFunction;
    std::shared_ptr<const Function> fragmentFunction;
    // None when the vertex function makes its own vertices.
    std::optional<VertexDescriptor> vertexDescriptor;
    // None for depth-only passes.
    std::optional<PixelFormat> colorPixelFormat;
    BlendMode blending = BlendMode::off;
    BlendSpace blendSpace = BlendSpace::linear;
    std::optional<PixelFormat> depthPixelFormat;
    int sampleCount = 1;
};

// A linked program with its vertex layout, blending and the attachments it draws into.
class RenderPipelineState {
public:
    RenderPipelineState(std::shared_ptr<detail::GLContext> context, const RenderPipelineDescriptor& descriptor,
                        std::uint32_t program, std::uint32_t vertexArray);
    ~RenderPipelineState();
    RenderPipelineState(const RenderPipelineState&) = delete;
    RenderPipelineState& operator=(const RenderPipelineState&) = delete;

    const std::string& label() const { return m_label; }
    const std::optional<VertexDescriptor>& vertexDescriptor() const { return m_vertexDescriptor; }
    const std::optional<PixelFormat>& colorPixelFormat() const { return m_colorPixelFormat; }
    const std::optional<PixelFormat>& depthPixelFormat() const { return m_depthPixelFormat; }
    BlendMode blending() const { return m_blending; }
    BlendSpace blendSpace() const { return m_blendSpace; }
    int sampleCount() const { return m_sampleCount; }

    std::uint32_t program() const { return m_program; }
    std::uint32_t vertexArray() const { return m_vertexArray; }

private:
    std::shared_ptr<detail::GLContext> m_context;
    std::string m_label;
    std::optional<VertexDescriptor> m_vertexDescriptor;
    std::optional<PixelFormat> m_colorPixelFormat;
    std::optional<PixelFormat> m_depthPixelFormat;
    BlendMode m_blending;
    BlendSpace m_blendSpace;
    int m_sampleCount;
    std::uint32_t m_program;
    std::uint32_t m_vertexArray;
};

} // namespace tolvo::gpu
