#pragma once

#include "model/DeviceMaterialSlot.h"
#include "model/ScreenFinish.h"
#include "platform/gpu/DepthStencilState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/RenderPipelineState.h"

#include <memory>

namespace tolvo {

// The compiled pipelines and depth states that every renderer on one device shares.
struct RenderPipelines {
    std::shared_ptr<gpu::RenderPipelineState> shadow;
    std::shared_ptr<gpu::RenderPipelineState> studio;
    std::shared_ptr<gpu::RenderPipelineState> device;
    std::shared_ptr<gpu::RenderPipelineState> deviceScreen;
    std::shared_ptr<gpu::RenderPipelineState> devicePlainScreen;
    std::shared_ptr<gpu::RenderPipelineState> deviceGlass;
    std::shared_ptr<gpu::RenderPipelineState> overlay;
    // The backdrop and text overlays once more, for a single-sampled colour target without
    // depth: the picture around the devices, where nothing needs multisampling.
    std::shared_ptr<gpu::RenderPipelineState> flatStudio;
    std::shared_ptr<gpu::RenderPipelineState> flatOverlay;
    // Draws the key light's visibility on the backdrop into a single-sample texture.
    std::shared_ptr<gpu::RenderPipelineState> backdropShadow;
    // Smooths that texture into a second one of its size (a quad over the whole target).
    std::shared_ptr<gpu::RenderPipelineState> backdropShadowBlur;
    std::shared_ptr<gpu::DepthStencilState> depthState;
    std::shared_ptr<gpu::DepthStencilState> overlayDepthState;
    std::shared_ptr<gpu::DepthStencilState> glassDepthState;

    // Builds everything from the application's shader library. Throws RenderError: the first
    // failure in the order library, functions, pipelines, depth states.
    explicit RenderPipelines(gpu::Device& gpuDevice);
    // The same from a given library; a null library is one that could not be loaded.
    RenderPipelines(gpu::Device& gpuDevice, const gpu::Library* library);

    // The pipeline that shades a device part of this kind behind glass of this finish: each has
    // its own fragment function, so no part pays for the shading of the others.
    const gpu::RenderPipelineState& devicePart(SlotMaterial::Kind kind, ScreenFinish screenFinish) const;
};

} // namespace tolvo
