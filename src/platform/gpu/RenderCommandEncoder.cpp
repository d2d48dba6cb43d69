/*
 * Carries out one render pass by issuing OpenGL calls as they are encoded. begin checks the
 * attachments, builds a framebuffer for them, runs the clears and sets a known starting state;
 * setters then change OpenGL state directly or, for the pipeline and vertex buffer, also keep
 * pointers that prepareDraw uses before each draw. endEncoding resolves multisampled colour,
 * deletes the framebuffer and collects the driver's errors. Problems found after begin don't
 * throw: they are recorded on the command buffer, and a refused draw is skipped. A pipeline must
 * be set before drawing.
 */
#include "platform/gpu/RenderCommandEncoder.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/GLContext.h"

#include <algorithm>

namespace tolvo::gpu {

namespace {

constexpr unsigned kTextureUnits = 8;

bool isRenderTarget(const Texture& texture)
{
    // Usage is a set of bit flags, so a texture that is also used in other ways still passes.
    return static_cast<unsigned>(texture.descriptor().usage) & static_cast<unsigned>(TextureUsage::renderTarget);
}

// Renderbuffers and textures need different attach calls; for a texture it is mip level 0 that
// gets rendered to.
void attachTexture(GLenum target, GLenum attachment, const Texture& texture)
{
    if (texture.isRenderbuffer())
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, texture.glName());
    else
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture.glName(), 0);
}

GLint componentCount(VertexFormat format)
{
    switch (format) {
    case VertexFormat::float1:
        return 1;
    case VertexFormat::float2:
        return 2;
    case VertexFormat::float3:
        return 3;
    case VertexFormat::float4:
        return 4;
    }
    return 4;
}

} // namespace

RenderCommandEncoder::RenderCommandEncoder(std::shared_ptr<detail::GLContext> context, CommandBuffer& commandBuffer,
                                           const RenderPassDescriptor& pass)
    : m_context(std::move(context))
    , m_commandBuffer(commandBuffer)
    , m_pass(pass)
{
}

std::unique_ptr<RenderCommandEncoder> RenderCommandEncoder::begin(std::shared_ptr<detail::GLContext> context,
                                                                  CommandBuffer& commandBuffer,
                                                                  const RenderPassDescriptor& pass,
                                                                  std::string& failure)
{
    std::unique_ptr<RenderCommandEncoder> encoder(new RenderCommandEncoder(std::move(context), commandBuffer, pass));
    if (!encoder->attach(failure)) {
        // Marks the pass as over so that the destructor's endEncoding returns at once. Otherwise
        // it would attempt a resolve on a pass whose attachments were just rejected, perhaps with
        // no resolve texture.
        encoder->m_ended = true;
        return nullptr;
    }
    return encoder;
}

// Checks the descriptor before touching OpenGL, so a rejected pass leaves the context's state as
// it was. The first attachment, colour if there is one, sets the size and sample count that the
// other must match; a pass with depth alone is valid.
bool RenderCommandEncoder::attach(std::string& failure)
{
    const Texture* color = m_pass.colorAttachment.texture.get();
    const Texture* depth = m_pass.depthAttachment.texture.get();
    const Texture* first = color ? color : depth;
    if (!first) {
        failure = "the render pass has no attachment";
        return false;
    }
    m_width = first->width();
    m_height = first->height();
    m_sampleCount = first->sampleCount();
    for (const Texture* texture : { color, depth }) {
        if (!texture)
            continue;
        if (!isRenderTarget(*texture)) {
            failure = "texture \u201C" + texture->label() + "\u201D is not a render target";
            return false;
        }
        if (texture->width() != m_width || texture->height() != m_height || texture->sampleCount() != m_sampleCount) {
            failure = "the render pass attachments differ in size or sample count";
            return false;
        }
    }
    if (color && isDepthFormat(color->pixelFormat())) {
        failure = "a depth texture was given as the colour attachment";
        return false;
    }
    if (depth && !isDepthFormat(depth->pixelFormat())) {
        failure = "a colour texture was given as the depth attachment";
        return false;
    }
    if (m_pass.colorAttachment.storeAction == StoreAction::multisampleResolve && color) {
        const Texture* resolve = m_pass.colorAttachment.resolveTexture.get();
        // A resolve must really reduce samples: a 4-sample colour texture needs a 1-sample target,
        // and a 1-sample source is refused. Equal size and format are what the multisample blit in
        // endEncoding requires.
        if (!resolve || resolve->sampleCount() != 1 || m_sampleCount == 1 || resolve->width() != m_width
            || resolve->height() != m_height || resolve->pixelFormat() != color->pixelFormat()) {
            failure = "the multisample resolve needs a single-sample texture of the attachment's size and format";
            return false;
        }
    }

    m_context->makeCurrent();
    // Errors left by earlier work are taken out here and recorded without this pass's label, so
    // that those gathered in endEncoding belong to this pass. They don't stop the pass from
    // starting.
    if (const std::string earlier = m_context->takeErrors(); !earlier.empty())
        m_commandBuffer.recordError(earlier);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (color)
        attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *color);
    if (depth)
        attachTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, *depth);
    // A depth-only framebuffer has no colour buffer to draw to or read from, so both are set to
    // none.
    glDrawBuffer(color ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    glReadBuffer(color ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        failure = "the render pass framebuffer is incomplete (status " + std::to_string(status) + ")";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_framebuffer);
        m_framebuffer = 0;
        return false;
    }

    // Clears honour the write masks, so they are opened before the load actions run; the clear
    // colour is linear light, encoded for the attachment.
    glEnable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    if (color && m_pass.colorAttachment.loadAction == LoadAction::clear) {
        const ClearColor& c = m_pass.colorAttachment.clearColor;
        const GLfloat values[4] = { float(c.red), float(c.green), float(c.blue), float(c.alpha) };
        glClearBufferfv(GL_COLOR, 0, values);
    }
    if (depth && m_pass.depthAttachment.loadAction == LoadAction::clear) {
        const GLfloat value = float(m_pass.depthAttachment.clearDepth);
        glClearBufferfv(GL_DEPTH, 0, &value);
    }

    // Baseline for the pass, so nothing set by an earlier one leaks in. The depth test stays
    // enabled with GL_ALWAYS and writes off, which has no visible effect; disabling it would also
    // suppress the depth writes that setDepthStencilState may turn on. The mask closes only now
    // because the depth clear needed it open.
    glViewportIndexedf(0, 0, 0, float(m_width), float(m_height));
    glDepthRangef(0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_MULTISAMPLE);
    // A sampler object overrides the texture's own parameters, so one left from an earlier pass
    // would change how this pass samples.
    for (unsigned unit = 0; unit < kTextureUnits; ++unit)
        glBindSampler(unit, 0);
    return true;
}

RenderCommandEncoder::~RenderCommandEncoder()
{
    endEncoding();
}

void RenderCommandEncoder::fail(const std::string& error)
{
    m_commandBuffer.recordError(m_label.empty() ? error : error + " in the \u201C" + m_label + "\u201D pass");
}

void RenderCommandEncoder::setRenderPipelineState(const RenderPipelineState& pipeline)
{
    const Texture* color = m_pass.colorAttachment.texture.get();
    const Texture* depth = m_pass.depthAttachment.texture.get();
    // An absent attachment must be matched by a pipeline without a format for it; a pipeline that
    // expects depth is refused in a colour-only pass.
    const bool colorMatches = color ? pipeline.colorPixelFormat() == color->pixelFormat() : !pipeline.colorPixelFormat();
    const bool depthMatches = depth ? pipeline.depthPixelFormat() == depth->pixelFormat() : !pipeline.depthPixelFormat();
    if (!colorMatches || !depthMatches || pipeline.sampleCount() != m_sampleCount) {
        fail("pipeline \u201C" + pipeline.label() + "\u201D does not match the render pass attachments");
        // Clearing the pointer makes the draws that follow fail in prepareDraw instead of running
        // with the previous pipeline. On success only the address is kept, so the pipeline must
        // outlive the draws that use it.
        m_pipeline = nullptr;
        return;
    }
    m_pipeline = &pipeline;
    m_context->makeCurrent();
    glUseProgram(pipeline.program());
    // With the sRGB conversion off, blending works on the encoded values as stored; with it on, an
    // sRGB attachment is decoded, blended in linear light and encoded again.
    if (pipeline.blendSpace() == BlendSpace::encoded)
        glDisable(GL_FRAMEBUFFER_SRGB);
    else
        glEnable(GL_FRAMEBUFFER_SRGB);
    if (pipeline.blending() == BlendMode::premultiplied) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // The source colour is already multiplied by its alpha, hence the factor of one. A source
        // of 0.5 with alpha 0.5 over 0.8 gives 0.5 + 0.8 × (1 − 0.5) = 0.9.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void RenderCommandEncoder::setDepthStencilState(const DepthStencilState& state)
{
    m_context->makeCurrent();
    glDepthFunc(detail::glCompareFunction(state.depthCompareFunction()));
    glDepthMask(state.depthWriteEnabled() ? GL_TRUE : GL_FALSE);
}

void RenderCommandEncoder::setViewport(const Viewport& viewport)
{
    m_context->makeCurrent();
    glViewportIndexedf(0, float(viewport.originX), float(viewport.originY), float(viewport.width), float(viewport.height));
    glDepthRangef(float(viewport.znear), float(viewport.zfar));
}

// No rectangle means no clipping, whereas an empty rectangle clips everything away.
void RenderCommandEncoder::setScissorRect(const std::optional<PixelRegion>& rect)
{
    m_context->makeCurrent();
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The clip control puts the window's origin at the top left, as the attachments' rows are.
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes with an error and would keep the old rectangle, so they
    // become zero and nothing is drawn.
    glScissor(rect->x, rect->y, std::max(rect->width, 0), std::max(rect->height, 0));
}

void RenderCommandEncoder::setCullMode(CullMode mode)
{
    m_context->makeCurrent();
    if (mode == CullMode::none) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::front ? GL_FRONT : GL_BACK);
}

// OpenGL takes the slope factor before the constant one, the reverse of this parameter order.
// Where the driver lacks the clamped form, `clamp` is ignored and the offset is unbounded.
void RenderCommandEncoder::setDepthBias(float depthBias, float slopeScale, float clamp)
{
    m_context->makeCurrent();
    if (depthBias == 0 && slopeScale == 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    if (m_context->hasPolygonOffsetClamp())
        glPolygonOffsetClamp(slopeScale, depthBias, clamp);
    else
        glPolygonOffset(slopeScale, depthBias);
}

void RenderCommandEncoder::setBytes(const void* bytes, std::size_t length, unsigned index)
{
    m_context->setUniformBytes(bytes, length, index);
}

// Nothing is bound yet: prepareDraw reads the pointer and offset, so the buffer must live until
// the last draw that uses it. Null is accepted here and refused at a draw whose pipeline has a
// vertex layout.
void RenderCommandEncoder::setVertexBuffer(const Buffer* buffer, std::size_t offset, unsigned index)
{
    if (index != 0) {
        fail("vertex buffers are read from index 0 only");
        return;
    }
    m_vertexBuffer = buffer;
    m_vertexOffset = offset;
}

void RenderCommandEncoder::setFragmentTexture(const Texture* texture, unsigned index)
{
    // Valid indices are 0 to 7. A renderbuffer can be rendered to but never sampled.
    if (index >= kTextureUnits || (texture && texture->isRenderbuffer())) {
        fail("a texture cannot be bound at fragment index " + std::to_string(index));
        return;
    }
    m_context->makeCurrent();
    glActiveTexture(GL_TEXTURE0 + index);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->glName() : 0);
    glActiveTexture(GL_TEXTURE0);
}

void RenderCommandEncoder::setFragmentSamplerState(const SamplerState* sampler, unsigned index)
{
    if (index >= kTextureUnits) {
        fail("a sampler cannot be bound at fragment index " + std::to_string(index));
        return;
    }
    m_context->makeCurrent();
    // Without a sampler object the texture's own filtering and wrapping parameters apply.
    glBindSampler(index, sampler ? sampler->glName() : 0);
}

bool RenderCommandEncoder::prepareDraw()
{
    if (m_ended) {
        fail("a draw was encoded after the render pass ended");
        return false;
    }
    if (!m_pipeline) {
        fail("a draw was encoded without a pipeline");
        return false;
    }
    m_context->makeCurrent();
    // Bound again for each draw, because other work on the context may have changed the binding
    // since the last one.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glBindVertexArray(m_pipeline->vertexArray());
    const auto& layout = m_pipeline->vertexDescriptor();
    // Without a vertex layout the shader makes its own vertices and no buffer is needed. The
    // vertex array is bound all the same, as a core profile refuses to draw without one.
    if (!layout)
        return true;
    if (!m_vertexBuffer) {
        fail("pipeline \u201C" + m_pipeline->label() + "\u201D draws without a vertex buffer");
        return false;
    }
    // The vertex array takes the buffer with its attribute pointers, so they are set per draw.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer->glName());
    for (std::size_t location = 0; location < layout->attributes.size(); ++location) {
        // The position in the list is the shader location. With a buffer offset of 40, an
        // attribute offset of 12 and a stride of 20, vertex 0 is read at byte 52 and vertex 1 at
        // 72.
        const VertexAttribute& attribute = layout->attributes[location];
        glEnableVertexAttribArray(GLuint(location));
        glVertexAttribPointer(GLuint(location), componentCount(attribute.format), GL_FLOAT, GL_FALSE,
                              GLsizei(layout->stride),
                              reinterpret_cast<const void*>(m_vertexOffset + attribute.offset));
    }
    return true;
}

void RenderCommandEncoder::drawIndexedTriangles(std::size_t indexCount, const Buffer& indexBuffer, std::size_t indexBufferOffset)
{
    if (!prepareDraw())
        return;
    // Indices are 4 bytes each: 6 of them from offset 12 end at 12 + 24 = 36, which a 36-byte
    // buffer just satisfies.
    if (indexBufferOffset + indexCount * sizeof(std::uint32_t) > indexBuffer.length()) {
        fail("the draw reads past the end of index buffer \u201C" + indexBuffer.label() + "\u201D");
        return;
    }
    // The index buffer binding is stored in the bound vertex array, so it has to follow
    // prepareDraw, which binds that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.glName());
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, reinterpret_cast<const void*>(indexBufferOffset));
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType type, std::size_t vertexStart, std::size_t vertexCount)
{
    if (!prepareDraw())
        return;
    glDrawArrays(type == PrimitiveType::triangleStrip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, GLint(vertexStart), GLsizei(vertexCount));
}

// Runs once, whether called directly or by the destructor. The flag is set first, so later draws
// are refused.
void RenderCommandEncoder::endEncoding()
{
    if (m_ended)
        return;
    m_ended = true;
    m_context->makeCurrent();
    // The resolve's blit honours the scissor; it covers the whole attachment. With the sRGB
    // encoding in effect again, it averages the samples in linear light.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    const RenderPassColorAttachment& color = m_pass.colorAttachment;
    if (color.texture && color.storeAction == StoreAction::multisampleResolve) {
        GLuint resolve = 0;
        glGenFramebuffers(1, &resolve);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve);
        attachTexture(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *color.resolveTexture);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
            // Source and destination rectangles are identical, as a multisample blit does not
            // scale; attach has already checked that the sizes agree.
            glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            fail("the resolve texture cannot be rendered to");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &resolve);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_framebuffer);
    m_framebuffer = 0;
    // OpenGL errors raised by the pass's draws and state changes surface here, not at the call
    // that caused them, and get the pass label from fail.
    if (const std::string errors = m_context->takeErrors(); !errors.empty())
        fail(errors);
}

} // namespace tolvo::gpu
