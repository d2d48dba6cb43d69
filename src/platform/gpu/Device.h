#pragma once

#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"
#include "platform/gpu/SamplerState.h"
#include "platform/gpu/Texture.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace tolvo::gpu {

namespace detail {
class GLContext;
}

// A failure of the graphics driver to build something, with the driver's own description.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The graphics device: one OpenGL context on Mesa's surfaceless EGL platform (or the default
// EGL display), so rendering needs no window or display server. Everything made by a device
// belongs to it and is used, and destroyed, only on the thread that made the device, whose event
// loop runs the command-buffer completion handlers (the context is current on that thread).
class Device {
public:
    // The process's device, made on first use and kept for the rest of the run; null when no
    // OpenGL 4.1 core context can be made.
    static std::shared_ptr<Device> systemDefault();
    // A further device with a context of its own; null with the reason in `failure`.
    static std::shared_ptr<Device> create(std::string* failure = nullptr);
    // Whether an EGL display can be opened at all.
    static bool displayAvailable();

    explicit Device(std::shared_ptr<detail::GLContext> context);

    // Distinct for every device made during the run.
    std::uint64_t registryID() const;
    const std::string& name() const;
    // False once the driver has reported a reset; nothing made on the device works then.
    bool isLost() const;

    // Null when the device is lost.
    std::shared_ptr<CommandQueue> makeCommandQueue();
    // Null for an empty buffer or when the memory cannot be had.
    std::shared_ptr<Buffer> makeBuffer(const void* bytes, std::size_t length);
    // Null when the size, sample count or usage cannot be had or the memory runs out. Mipmapped
    // textures get the full chain down to 1 × 1.
    std::shared_ptr<Texture> makeTexture(const TextureDescriptor& descriptor);
    // The shader functions among the application's resources; null when there are none.
    std::shared_ptr<Library> makeDefaultLibrary();
    // Compiles and links; throws `Error` with the driver's log on failure.
    std::shared_ptr<RenderPipelineState> makeRenderPipelineState(const RenderPipelineDescriptor& descriptor);
    // Null when the device is lost.
    std::shared_ptr<DepthStencilState> makeDepthStencilState(const DepthStencilDescriptor& descriptor);
    std::shared_ptr<SamplerState> makeSamplerState(const SamplerDescriptor& descriptor);

    int maxTextureSize() const;

private:
    std::shared_ptr<detail::GLContext> m_context;
};

} // namespace tolvo::gpu
