#pragma once

#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPassDescriptor.h"

namespace tolvo {

// The attachments of one picture of `width` × `height` pixels: four-times multisampled colour
// and depth, resolved into a single-sampled colour texture that can be read back. Cleared on
// load; the depth is not kept. Throws RenderError when a texture cannot be made.
gpu::RenderPassDescriptor makeRenderTargets(gpu::Device& device, int width, int height, const char* name);

// One single-sampled colour texture of `width` × `height` pixels that can be read back, cleared
// on load and kept. Throws RenderError when it cannot be made.
gpu::RenderPassDescriptor makeFlatTarget(gpu::Device& device, int width, int height, const char* name);

} // namespace tolvo
