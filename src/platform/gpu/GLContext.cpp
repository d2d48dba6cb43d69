/*
 * Opens the EGL display, builds an OpenGL 4.1 core context without a surface and holds what the
 * objects made on that context share. Creation goes through initialise, which needs the display,
 * then a current context, before it can query version, limits and extensions; the flags stored
 * there steer later calls. Uniform data streams through a single buffer, whose write offset and
 * saved block contents are shared by setUniformBytes and writeUniformRange. Public methods that
 * issue OpenGL calls first make this context current, since several contexts can exist in one
 * process.
 */
#include "platform/gpu/GLContext.h"

#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CompletionPoller.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <sstream>

namespace tolvo::gpu::detail {

namespace {

// Looks for the name as a whole word in a space-separated list. A hit inside a longer name is
// passed over and the search goes on behind it: "GL_EXT_a" is not found in "GL_EXT_ab GL_EXT_c".
bool hasExtension(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += length) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// A display counts as opened once eglInitialize succeeds on it, so a surfaceless display that is
// offered but fails to start still leads on to the default one.
EGLDisplay openDisplay()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")
        && hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        EGLDisplay surfaceless = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (surfaceless != EGL_NO_DISPLAY && eglInitialize(surfaceless, nullptr, nullptr))
            return surfaceless;
    }
    EGLDisplay fallback = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (fallback != EGL_NO_DISPLAY && eglInitialize(fallback, nullptr, nullptr))
        return fallback;
    return EGL_NO_DISPLAY;
}

std::string hex(unsigned value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// What an OpenGL error code means, in parentheses after it.
std::string errorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM: return " (invalid enum)";
    case GL_INVALID_VALUE: return " (invalid value)";
    case GL_INVALID_OPERATION: return " (invalid operation)";
    case GL_STACK_OVERFLOW: return " (stack overflow)";
    case GL_STACK_UNDERFLOW: return " (stack underflow)";
    case GL_OUT_OF_MEMORY: return " (out of memory)";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return " (invalid framebuffer operation)";
    case GL_CONTEXT_LOST: return " (context lost)";
    default: return {};
    }
}

} // namespace

// The BGRA cases share their internal formats with RGBA; the second field gives just the channel
// order of uploads and read-backs, and OpenGL reorders while copying.
GLFormat glFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::bgra8Unorm_srgb:
        return { GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE };
    case PixelFormat::bgra8Unorm:
        return { GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE };
    case PixelFormat::rgba8Unorm_srgb:
        return { GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE };
    case PixelFormat::depth32Float:
        return { GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT };
    }
    return { GL_NONE, GL_NONE, GL_NONE };
}

GLenum glCompareFunction(CompareFunction function)
{
    switch (function) {
    case CompareFunction::never:
        return GL_NEVER;
    case CompareFunction::less:
        return GL_LESS;
    case CompareFunction::lessEqual:
        return GL_LEQUAL;
    case CompareFunction::equal:
        return GL_EQUAL;
    case CompareFunction::greater:
        return GL_GREATER;
    case CompareFunction::greaterEqual:
        return GL_GEQUAL;
    case CompareFunction::notEqual:
        return GL_NOTEQUAL;
    case CompareFunction::always:
        return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

// The static initialiser runs once, so a failure is remembered too: later calls get EGL_NO_DISPLAY
// without another attempt.
EGLDisplay GLContext::display()
{
    // The display is never terminated: terminating it would destroy every context on it,
    // and the driver tears it down itself at exit.
    static const EGLDisplay opened = openDisplay();
    return opened;
}

std::shared_ptr<GLContext> GLContext::create(std::string& failure)
{
    // The constructor is private, which rules out std::make_shared. If initialise stops halfway,
    // dropping this pointer runs the destructor, which releases whatever had been made by then.
    std::shared_ptr<GLContext> context(new GLContext);
    if (!context->initialise(failure))
        return nullptr;
    return context;
}

bool GLContext::initialise(std::string& failure)
{
    m_display = display();
    if (m_display == EGL_NO_DISPLAY) {
        failure = "no EGL display could be opened";
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failure = "EGL does not offer desktop OpenGL";
        return false;
    }
    // With this extension the context is created against EGL_NO_CONFIG_KHR; without it EGL needs a
    // real configuration, so the first one that can render desktop OpenGL is taken.
    const char* extensions = eglQueryString(m_display, EGL_EXTENSIONS);
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!hasExtension(extensions, "EGL_KHR_no_config_context")) {
        const EGLint wanted[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE };
        EGLint count = 0;
        if (!eglChooseConfig(m_display, wanted, &config, 1, &count) || count < 1) {
            failure = "no EGL configuration renders OpenGL";
            return false;
        }
    }
    // A robust context reports a GPU reset instead of failing silently; not every driver offers one.
    const EGLint robust[] = {
        EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_CONTEXT_OPENGL_RESET_NOTIFICATION_STRATEGY, EGL_LOSE_CONTEXT_ON_RESET,
        EGL_NONE
    };
    const EGLint plain[] = {
        EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE
    };
    m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, robust);
    const bool robustContext = m_context != EGL_NO_CONTEXT;
    if (!robustContext)
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, plain);
    if (m_context == EGL_NO_CONTEXT) {
        failure = "no OpenGL 4.1 core context could be created (EGL error " + hex(eglGetError()) + ")";
        return false;
    }
    // No surface is attached, so there is no default framebuffer to draw into; passes render to
    // framebuffer objects. The OpenGL queries below need the context to be current already.
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context)) {
        failure = "the OpenGL context could not be made current (EGL error " + hex(eglGetError()) + ")";
        return false;
    }

    // The version comes as ten times the major number plus the minor one: 41 stands for 4.1, and
    // 33 is reported as "3.3".
    const int version = epoxy_gl_version();
    if (version < 41) {
        failure = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is older than 4.1";
        return false;
    }
    // Depth runs 0…1 and row 0 of every image is its top row, so clip space, viewports,
    // fragment positions and read-back rows all follow the y-down convention of the renderer.
    if (version < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) {
        failure = "OpenGL clip control is not available";
        return false;
    }
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    m_debugLabels = version >= 43 || epoxy_has_gl_extension("GL_KHR_debug");
    if (m_debugLabels)
        glGetIntegerv(GL_MAX_LABEL_LENGTH, &m_maxLabelLength);
    m_polygonOffsetClamp = version >= 46 || epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp")
        || epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp");
    m_textureStorage = version >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    // Reset queries are meaningful only when the driver accepted the reset-notification strategy,
    // so a plain context leaves this false even if the entry point exists.
    m_resetStatus = robustContext && (version >= 45 || epoxy_has_gl_extension("GL_KHR_robustness"));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &m_uniformAlignment);
    if (const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        m_rendererName = renderer;

    m_uniformCapacity = 1 << 20;
    glGenBuffers(1, &m_uniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, m_uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, m_uniformCapacity, nullptr, GL_STREAM_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        failure = "the uniform buffer could not be allocated";
        return false;
    }

    // Atomic because contexts may be created on different threads. Numbering starts at 1, so 0
    // remains the mark of a context that was never fully initialised.
    static std::atomic<std::uint64_t> nextID { 1 };
    m_registryID = nextID++;
    m_poller = std::make_unique<CompletionPoller>();
    return true;
}

GLContext::~GLContext()
{
    // The poller goes first, while the context it works beside still exists.
    m_poller.reset();
    if (m_context == EGL_NO_CONTEXT)
        return;
    // Buffer names are resolved in the current context: with another one current, the deletion
    // would hit that context's buffer of the same number.
    makeCurrent();
    if (m_uniformBuffer)
        glDeleteBuffers(1, &m_uniformBuffer);
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
}

void GLContext::makeCurrent()
{
    if (eglGetCurrentContext() != m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
}

bool GLContext::isLost()
{
    // A loss is latched: once seen, it is returned without asking the driver again, whose status
    // can go back to GL_NO_ERROR after the reset completes. Where reset status is unavailable, the
    // answer stays false.
    if (!m_lost && m_resetStatus) {
        makeCurrent();
        m_lost = glGetGraphicsResetStatus() != GL_NO_ERROR;
    }
    return m_lost;
}

// Reading an error flag clears it, so a second call reports only what happened since. Two pending
// errors come out as "OpenGL error 0x502 (invalid operation), OpenGL error 0x505 (out of memory)".
std::string GLContext::takeErrors()
{
    makeCurrent();
    std::string errors;
    // A lost context may report GL_CONTEXT_LOST forever, so the loop is bounded.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (!errors.empty())
            errors += ", ";
        errors += "OpenGL error " + hex(error) + errorName(error);
    }
    if (isLost())
        errors = errors.empty() ? "the OpenGL context was lost" : errors + " (the OpenGL context was lost)";
    return errors;
}

void GLContext::setUniformBytes(const void* bytes, std::size_t length, unsigned index)
{
    makeCurrent();
    const auto size = static_cast<GLsizeiptr>(length);
    glBindBuffer(GL_UNIFORM_BUFFER, m_uniformBuffer);
    if (index >= m_uniformBlocks.size())
        m_uniformBlocks.resize(index + 1);
    // The capacity is 1,048,576 bytes: at offset 1,048,320 a block of 300 would end at 1,048,620,
    // so the buffer starts over at 0. A block ending exactly at the capacity still fits.
    if (m_uniformOffset + size > m_uniformCapacity) {
        // Orphaning gives fresh storage while draws still in flight keep reading the old one.
        glBufferData(GL_UNIFORM_BUFFER, m_uniformCapacity, nullptr, GL_STREAM_DRAW);
        m_uniformOffset = 0;
        // The blocks bound earlier now point into the new storage: they are written there again,
        // so the draws that follow still read them.
        for (unsigned bound = 0; bound < m_uniformBlocks.size(); ++bound) {
            const std::vector<std::byte>& block = m_uniformBlocks[bound];
            // The block at `index` is left out because its new bytes are written just below; an
            // empty entry is an index that was never set.
            if (bound != index && !block.empty())
                writeUniformRange(block.data(), static_cast<GLsizeiptr>(block.size()), bound);
        }
    }
    writeUniformRange(bytes, size, index);
    const auto* first = static_cast<const std::byte*>(bytes);
    m_uniformBlocks[index].assign(first, first + length);
}

void GLContext::writeUniformRange(const void* bytes, GLsizeiptr size, unsigned index)
{
    // Ranges are written once until the buffer wraps, so no draw can be reading this one.
    void* target = glMapBufferRange(GL_UNIFORM_BUFFER, m_uniformOffset, size,
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, bytes, static_cast<std::size_t>(size));
        glUnmapBuffer(GL_UNIFORM_BUFFER);
    } else {
        glBufferSubData(GL_UNIFORM_BUFFER, m_uniformOffset, size, bytes);
    }
    glBindBufferRange(GL_UNIFORM_BUFFER, index, m_uniformBuffer, m_uniformOffset, size);
    // Offsets given to glBindBufferRange must be multiples of the driver's alignment, so the
    // advance is rounded up. With an alignment of 256, a block of 300 bytes moves the offset by
    // (300 + 255) / 256 = 2 steps, or 512.
    m_uniformOffset += (size + m_uniformAlignment - 1) / m_uniformAlignment * m_uniformAlignment;
}

void GLContext::label(GLenum identifier, GLuint name, const std::string& text)
{
    if (!m_debugLabels || !name || m_maxLabelLength < 1)
        return;
    // The length must stay below the limit; a cut never splits a UTF-8 sequence.
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(m_maxLabelLength - 1));
    // With room for 4 bytes, the 5-byte "café" would be cut between the two bytes of its last
    // letter. Byte 4 is a continuation byte (10xxxxxx), so the length drops to 3 and "caf"
    // remains.
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    makeCurrent();
    glObjectLabel(identifier, name, static_cast<GLsizei>(length), text.data());
}

// Unit 15 lies above units 0 to 7, the ones a render pass binds its textures to.
ScratchTextureBinding::ScratchTextureBinding(GLContext& context, GLuint texture)
{
    context.makeCurrent();
    glActiveTexture(GL_TEXTURE15);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// Works on whichever context is current, so no other may be made current while the binding lives.
// Bindings must not be nested either: the inner one would leave unit 15 empty for the outer. Unit
// 0 is made active again, as the render encoder also leaves it.
ScratchTextureBinding::~ScratchTextureBinding()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GLContext::watch(std::shared_ptr<CommandBuffer> commandBuffer)
{
    m_poller->watch(std::move(commandBuffer));
}

} // namespace tolvo::gpu::detail
