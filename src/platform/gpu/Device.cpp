/*
 * Creates GPU objects on one shared OpenGL context and wraps their names in objects that keep that
 * context alive. Buffers, textures and pipelines follow one pattern: check the arguments, make the
 * context current, drain old errors, create, then ask for errors again and delete the new names if
 * there are some. Refused or failed buffers and textures come back as null, while a pipeline
 * throws Error with the reason, such as the driver's compile log.
 */
#include "platform/gpu/Device.h"

#include "platform/gpu/GLContext.h"
#include "platform/resources/Resources.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

namespace tolvo::gpu {

namespace {

// Errors left over from earlier calls must not be taken for this call's failure.
void drainEarlierErrors(detail::GLContext& context)
{
    if (const std::string earlier = context.takeErrors(); !earlier.empty())
        qCWarning(tolvoRenderLog, "Unreported OpenGL errors: %s", earlier.c_str());
}

// The driver's log of a shader or program, without trailing white space.
std::string infoLog(GLuint object, void (*getLength)(GLuint, GLenum, GLint*), void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*))
{
    // The getters are parameters because shaders and programs have separate but identically shaped
    // query functions.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that a log of length 0 still leaves a terminated string for strlen.
    std::string log(std::max(length, 1), '\0');
    getLog(object, length, nullptr, log.data());
    // The reported length counts the terminating zero, so the string is cut back to the text
    // before it.
    log.resize(std::strlen(log.c_str()));
    // The cast matters: isspace is undefined for negative char values, which non-ASCII log text
    // can contain.
    while (!log.empty() && std::isspace(static_cast<unsigned char>(log.back())))
        log.pop_back();
    return log;
}

// The caller owns the returned shader object. On failure the log is read before the shader is
// deleted, since it goes with the object.
GLuint compile(const Function& function, GLenum stage)
{
    const GLuint shader = glCreateShader(stage);
    const char* source = function.source.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        const std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw Error("the shader function \u201C" + function.name + "\u201D does not compile: " + log);
    }
    return shader;
}

// Reserves the texture's levels without filling them and sets its sampling defaults. Failures stay
// in the OpenGL error state for the caller to collect.
void allocateLevels(detail::GLContext& context, GLuint name, const TextureDescriptor& descriptor, int levels)
{
    const detail::GLFormat format = detail::glFormat(descriptor.pixelFormat);
    const detail::ScratchTextureBinding binding(context, name);
    if (context.hasTextureStorage()) {
        // One allocation of the whole chain; defining level by level makes the driver rebuild
        // the texture for each level.
        glTexStorage2D(GL_TEXTURE_2D, levels, format.internalFormat, descriptor.width, descriptor.height);
    } else {
        // Each side halves per level but stops at 1: an 8 by 2 texture gets 8 by 2, 4 by 1, 2 by 1
        // and 1 by 1.
        for (int level = 0; level < levels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format.internalFormat),
                         std::max(1, descriptor.width >> level), std::max(1, descriptor.height >> level), 0,
                         format.format, format.type, nullptr);
        }
    }
    const bool depth = isDepthFormat(descriptor.pixelFormat);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits sampling to the levels that exist; with OpenGL's much higher default, a mipmap filter
    // would find the chain incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Depth values are read unfiltered, and a mipmap filter is chosen only if there are levels to
    // blend. A sampler object bound to the unit overrides these settings.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    depth ? GL_NEAREST : (levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, depth ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

// Creates the device on the first call. A failure is kept as well: later calls return the same
// null without another attempt.
std::shared_ptr<Device> Device::systemDefault()
{
    // Kept for the whole run and never destroyed: the driver's own exit handlers may already
    // have torn the display down by the time static objects are destroyed.
    static auto* held = new std::shared_ptr<Device>(create());
    return *held;
}

// The reason is logged in either case; `failure` may be null and is written only when creation
// fails.
std::shared_ptr<Device> Device::create(std::string* failure)
{
    std::string reason;
    auto context = detail::GLContext::create(reason);
    if (!context) {
        qCWarning(tolvoRenderLog, "No OpenGL device: %s", reason.c_str());
        if (failure)
            *failure = reason;
        return nullptr;
    }
    return std::make_shared<Device>(std::move(context));
}

bool Device::displayAvailable()
{
    return detail::GLContext::display() != EGL_NO_DISPLAY;
}

Device::Device(std::shared_ptr<detail::GLContext> context)
    : m_context(std::move(context))
{
}

std::uint64_t Device::registryID() const
{
    return m_context->registryID();
}

const std::string& Device::name() const
{
    return m_context->rendererName();
}

bool Device::isLost() const
{
    return m_context->isLost();
}

int Device::maxTextureSize() const
{
    return m_context->maxTextureSize();
}

std::shared_ptr<CommandQueue> Device::makeCommandQueue()
{
    if (m_context->isLost())
        return nullptr;
    return std::make_shared<CommandQueue>(m_context);
}

// Null for zero length, a lost context or a driver error. glBufferData copies the bytes before it
// returns, so the caller may release them afterwards.
std::shared_ptr<Buffer> Device::makeBuffer(const void* bytes, std::size_t length)
{
    if (length == 0 || m_context->isLost())
        return nullptr;
    m_context->makeCurrent();
    drainEarlierErrors(*m_context);
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STATIC_DRAW);
    // Unbound so that later calls on this target do not reach the new buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Running out of memory shows up as an OpenGL error, not as a return value, so the name alone
    // proves nothing.
    if (!m_context->takeErrors().empty()) {
        glDeleteBuffers(1, &name);
        return nullptr;
    }
    return std::make_shared<Buffer>(m_context, name, length);
}

std::shared_ptr<Texture> Device::makeTexture(const TextureDescriptor& descriptor)
{
    const int limit = m_context->maxTextureSize();
    // Sizes outside 1 to the context's limit are refused before the driver is called.
    if (descriptor.width <= 0 || descriptor.height <= 0 || descriptor.width > limit || descriptor.height > limit
        || descriptor.sampleCount < 1 || m_context->isLost())
        return nullptr;
    m_context->makeCurrent();
    drainEarlierErrors(*m_context);
    const detail::GLFormat format = detail::glFormat(descriptor.pixelFormat);

    // Multisampled textures are renderbuffers, which shaders cannot sample and which have no
    // mipmap levels; hence the refusal of shaderRead and mipmapped.
    if (descriptor.sampleCount > 1) {
        const bool readable = static_cast<unsigned>(descriptor.usage) & static_cast<unsigned>(TextureUsage::shaderRead);
        if (readable || descriptor.mipmapped || descriptor.sampleCount > m_context->maxSamples())
            return nullptr;
        GLuint name = 0;
        glGenRenderbuffers(1, &name);
        glBindRenderbuffer(GL_RENDERBUFFER, name);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, descriptor.sampleCount, format.internalFormat,
                                         descriptor.width, descriptor.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (!m_context->takeErrors().empty()) {
            glDeleteRenderbuffers(1, &name);
            return nullptr;
        }
        return std::make_shared<Texture>(m_context, descriptor, name, 1);
    }

    // The bit width of the longer side counts the halvings down to 1, the full size included: 1024
    // by 300 gives 11 levels, from 1024 to 1.
    const int levels = descriptor.mipmapped
        ? std::bit_width(static_cast<unsigned>(std::max(descriptor.width, descriptor.height)))
        : 1;
    GLuint name = 0;
    glGenTextures(1, &name);
    allocateLevels(*m_context, name, descriptor, levels);
    // Checked after allocateLevels, so errors from storage and parameters alike discard the
    // texture.
    if (!m_context->takeErrors().empty()) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    return std::make_shared<Texture>(m_context, descriptor, name, levels);
}

std::shared_ptr<Library> Device::makeDefaultLibrary()
{
    return Library::load(resourceDirectory() / "shaders");
}

// A vertex function is required; a fragment function may be left out, for instance to draw depth
// alone. The arguments are checked before any OpenGL object exists, so those throws have nothing
// to release.
std::shared_ptr<RenderPipelineState> Device::makeRenderPipelineState(const RenderPipelineDescriptor& descriptor)
{
    if (!descriptor.vertexFunction || descriptor.vertexFunction->stage != ShaderStage::vertex)
        throw Error("the pipeline has no vertex function");
    if (descriptor.fragmentFunction && descriptor.fragmentFunction->stage != ShaderStage::fragment)
        throw Error("\u201C" + descriptor.fragmentFunction->name + "\u201D is not a fragment function");
    if (descriptor.sampleCount < 1 || descriptor.sampleCount > m_context->maxSamples())
        throw Error("a sample count of " + std::to_string(descriptor.sampleCount) + " is not supported");
    if (m_context->isLost())
        throw Error("the OpenGL context was lost");
    m_context->makeCurrent();
    drainEarlierErrors(*m_context);

    std::vector<GLuint> shaders;
    const auto deleteShaders = [&] {
        for (GLuint shader : shaders)
            glDeleteShader(shader);
    };
    // If the fragment function fails, the vertex shader is already in the list and is deleted
    // here; compile has deleted the failing one itself.
    try {
        shaders.push_back(compile(*descriptor.vertexFunction, GL_VERTEX_SHADER));
        if (descriptor.fragmentFunction)
            shaders.push_back(compile(*descriptor.fragmentFunction, GL_FRAGMENT_SHADER));
    } catch (...) {
        deleteShaders();
        throw;
    }
    const GLuint program = glCreateProgram();
    for (GLuint shader : shaders)
        glAttachShader(program, shader);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion and would live as long as the
    // program. The linked program no longer needs it.
    for (GLuint shader : shaders)
        glDetachShader(program, shader);
    deleteShaders();
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A failed link is not an OpenGL error, so takeErrors() would not show it and the status has
    // to be queried.
    if (!linked) {
        const std::string log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        throw Error("the shader functions do not link: " + log);
    }
    // Made after linking, so the failure paths above have no vertex array to delete.
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    if (const std::string errors = m_context->takeErrors(); !errors.empty()) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
        throw Error(errors);
    }
    return std::make_shared<RenderPipelineState>(m_context, descriptor, program, vertexArray);
}

// Only copies the descriptor and makes no OpenGL object, so the context need not be current; a
// lost context still gives null.
std::shared_ptr<DepthStencilState> Device::makeDepthStencilState(const DepthStencilDescriptor& descriptor)
{
    if (m_context->isLost())
        return nullptr;
    return std::make_shared<DepthStencilState>(descriptor);
}

std::shared_ptr<SamplerState> Device::makeSamplerState(const SamplerDescriptor& descriptor)
{
    if (m_context->isLost())
        return nullptr;
    m_context->makeCurrent();
    GLuint name = 0;
    glGenSamplers(1, &name);
    const auto filter = [](SamplerFilter f) { return f == SamplerFilter::nearest ? GL_NEAREST : GL_LINEAR; };
    // OpenGL folds the mipmap choice into the minification filter: linear with a nearest mip
    // filter becomes GL_LINEAR_MIPMAP_NEAREST. If neither branch applies, the plain filter stays
    // and only the base level is read.
    GLenum minFilter = filter(descriptor.minFilter);
    if (descriptor.mipFilter == SamplerMipFilter::nearest)
        minFilter = descriptor.minFilter == SamplerFilter::nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    else if (descriptor.mipFilter == SamplerMipFilter::linear)
        minFilter = descriptor.minFilter == SamplerFilter::nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    const GLenum wrap = descriptor.addressMode == SamplerAddressMode::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    // Magnification has no mipmap variants, so the plain filter is enough.
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, filter(descriptor.magFilter));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    // With a compare function, a lookup in a depth texture returns the outcome of comparing
    // against a reference value instead of the depth itself.
    if (descriptor.compareFunction) {
        glSamplerParameteri(name, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(name, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(detail::glCompareFunction(*descriptor.compareFunction)));
    }
    return std::make_shared<SamplerState>(m_context, name);
}

} // namespace tolvo::gpu
