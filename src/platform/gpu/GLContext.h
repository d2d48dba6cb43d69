#pragma once

// Backend-internal: included only by the .cpp files of this folder.

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/PixelFormat.h"

#include "platform/logging/Logging.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvo::gpu {
class CommandBuffer;
}

namespace tolvo::gpu::detail {

class CompletionPoller;

// How a pixel format is stored and transferred in OpenGL.
struct GLFormat {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};
GLFormat glFormat(PixelFormat format);
GLenum glCompareFunction(CompareFunction function);

// One OpenGL context on the process's EGL display, with what every object made on it shares.
class GLContext {
public:
    // The process's EGL display (Mesa's surfaceless platform first, then the default display),
    // opened on first use; EGL_NO_DISPLAY when neither can be initialised.
    static EGLDisplay display();

    // A new OpenGL 4.1 core context, current on return; null with the reason in `failure`.
    static std::shared_ptr<GLContext> create(std::string& failure);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    void makeCurrent();
    // True once the driver has reported the context reset; it never recovers.
    bool isLost();
    // Every pending OpenGL error as text ("" when none), and whether the context was lost.
    std::string takeErrors();

    // Copies `length` bytes into the streaming uniform buffer and binds them at `index`.
    void setUniformBytes(const void* bytes, std::size_t length, unsigned index);
    // Names an object for debuggers, cut to the driver's longest label at a character boundary:
    // a longer one is refused with an error that would fail the next command buffer.
    void label(GLenum identifier, GLuint name, const std::string& text);
    void watch(std::shared_ptr<CommandBuffer> commandBuffer);

    std::uint64_t registryID() const { return m_registryID; }
    const std::string& rendererName() const { return m_rendererName; }
    GLint maxTextureSize() const { return m_maxTextureSize; }
    GLint maxSamples() const { return m_maxSamples; }
    bool hasPolygonOffsetClamp() const { return m_polygonOffsetClamp; }
    bool hasTextureStorage() const { return m_textureStorage; }

private:
    GLContext() = default;
    bool initialise(std::string& failure);
    void writeUniformRange(const void* bytes, GLsizeiptr size, unsigned index);

    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    std::uint64_t m_registryID = 0;
    std::string m_rendererName;
    GLint m_maxTextureSize = 0;
    GLint m_maxSamples = 0;
    GLint m_uniformAlignment = 256;
    bool m_debugLabels = false;
    GLint m_maxLabelLength = 0;
    bool m_polygonOffsetClamp = false;
    bool m_textureStorage = false;
    bool m_resetStatus = false;
    bool m_lost = false;
    GLuint m_uniformBuffer = 0;
    GLsizeiptr m_uniformCapacity = 0;
    GLintptr m_uniformOffset = 0;
    // The bytes last set at each block index, written again when the buffer gets new storage.
    std::vector<std::vector<std::byte>> m_uniformBlocks;
    std::unique_ptr<CompletionPoller> m_poller;
};

// Binds a texture to GL_TEXTURE_2D for creation or upload on a unit that no shader reads, so
// the textures bound for an open render pass stay in place.
class ScratchTextureBinding {
public:
    ScratchTextureBinding(GLContext& context, GLuint texture);
    ~ScratchTextureBinding();
    ScratchTextureBinding(const ScratchTextureBinding&) = delete;
    ScratchTextureBinding& operator=(const ScratchTextureBinding&) = delete;
};

} // namespace tolvo::gpu::detail
