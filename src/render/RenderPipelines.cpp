/*
 * Builds the pipelines and depth states for drawing a scene from the functions of one shader
 * library, then picks among them by device part. The constructor looks up functions by name, fills
 * in a descriptor for each pipeline and hands it to the device, and the first step that fails ends
 * construction with an exception. Scene pipelines share one attachment layout, and the flat
 * variants derive from the same descriptors. A pipeline's formats and sample count have to match
 * the pass it is used in.
 */
#include "render/RenderPipelines.h"

#include "platform/gpu/RenderError.h"
#include "render/GPUMesh.h"

#include <string>

namespace tolvo {

namespace {

// A missing function is reported by name, so the error shows which entry point the library lacks.
std::shared_ptr<const gpu::Function> function(const gpu::Library& library, const std::string& name)
{
    auto found = library.makeFunction(name);
    if (!found)
        throw RenderError::missingShaderFunction(name);
    return found;
}

// Turns the device's gpu::Error into a RenderError that carries the pipeline's label; exceptions
// of other types pass through unchanged.
std::shared_ptr<gpu::RenderPipelineState> build(gpu::Device& device, gpu::RenderPipelineDescriptor descriptor)
{
    try {
        return device.makeRenderPipelineState(descriptor);
    } catch (const gpu::Error& error) {
        throw RenderError::pipelineCreationFailed(descriptor.label, error.what());
    }
}

// The scene pass: 4× multisampled sRGB colour over 32-bit depth.
gpu::RenderPipelineDescriptor scenePipeline(std::string label, std::shared_ptr<const gpu::Function> vertex,
                                            std::shared_ptr<const gpu::Function> fragment, bool meshInput,
                                            gpu::BlendMode blending, gpu::BlendSpace blendSpace = gpu::BlendSpace::linear)
{
    gpu::RenderPipelineDescriptor descriptor;
    descriptor.label = std::move(label);
    descriptor.vertexFunction = std::move(vertex);
    descriptor.fragmentFunction = std::move(fragment);
    // Overlay pipelines pass false and get no mesh vertex layout from here.
    if (meshInput)
        descriptor.vertexDescriptor = meshVertexDescriptor();
    // These formats and the four samples repeat what makeRenderTargets allocates, so a change to
    // either place has to be made in both.
    descriptor.colorPixelFormat = gpu::PixelFormat::bgra8Unorm_srgb;
    descriptor.blending = blending;
    descriptor.blendSpace = blendSpace;
    descriptor.depthPixelFormat = gpu::PixelFormat::depth32Float;
    descriptor.sampleCount = 4;
    return descriptor;
}

std::shared_ptr<gpu::DepthStencilState> makeDepthState(gpu::Device& device, const std::string& label,
                                                       gpu::CompareFunction compare, bool write)
{
    auto state = device.makeDepthStencilState({ label, compare, write });
    // Failure arrives as a null state, which is turned into an exception here so the depth members
    // are never null.
    if (!state)
        throw RenderError::pipelineCreationFailed(label, RenderError::commandQueueUnavailable().what());
    return state;
}

} // namespace

// The temporary library lives until the delegated constructor returns, and that constructor keeps
// no pointer to it.
RenderPipelines::RenderPipelines(gpu::Device& gpuDevice)
    : RenderPipelines(gpuDevice, gpuDevice.makeDefaultLibrary().get())
{
}

RenderPipelines::RenderPipelines(gpu::Device& gpuDevice, const gpu::Library* library)
{
    if (!library)
        throw RenderError::shaderLibraryUnavailable();
    const auto sceneVertex = function(*library, "scene_vertex");
    const auto shadowVertex = function(*library, "shadow_vertex");
    const auto studioFragment = function(*library, "studio_fragment");
    const auto deviceFragment = function(*library, "device_fragment");
    const auto screenFragment = function(*library, "screen_fragment");
    const auto plainScreenFragment = function(*library, "plain_screen_fragment");
    const auto coverGlassFragment = function(*library, "cover_glass_fragment");

    // With no fragment function, the shadow pipeline produces depth alone.
    gpu::RenderPipelineDescriptor shadowDescriptor;
    shadowDescriptor.label = "Shadow";
    shadowDescriptor.vertexFunction = shadowVertex;
    shadowDescriptor.vertexDescriptor = meshVertexDescriptor();
    shadowDescriptor.depthPixelFormat = gpu::PixelFormat::depth32Float;
    shadow = build(gpuDevice, shadowDescriptor);
    studio = build(gpuDevice, scenePipeline("Studio", sceneVertex, studioFragment, true, gpu::BlendMode::off));
    device = build(gpuDevice, scenePipeline("Device", sceneVertex, deviceFragment, true, gpu::BlendMode::off));
    deviceScreen = build(gpuDevice, scenePipeline("Device screen", sceneVertex, screenFragment, true, gpu::BlendMode::off));
    devicePlainScreen = build(gpuDevice, scenePipeline("Device plain screen", sceneVertex, plainScreenFragment, true,
                                                       gpu::BlendMode::off));
    // Glass is blended over what is already in the target, so the parts behind it have to be drawn
    // first. Premultiplied blending expects the fragment's colour to be multiplied by its alpha
    // already.
    deviceGlass = build(gpuDevice, scenePipeline("Device glass", sceneVertex, coverGlassFragment, true,
                                                 gpu::BlendMode::premultiplied));

    const auto overlayVertex = function(*library, "overlay_vertex");
    const auto overlayFragment = function(*library, "overlay_fragment");
    // Text is laid over the picture in sRGB, as browsers and toolkits composite it: its edges keep
    // the weight they have in the bitmap at every size, and full coverage is the text colour.
    overlay = build(gpuDevice, scenePipeline("Overlay", overlayVertex, overlayFragment, false,
                                             gpu::BlendMode::premultiplied, gpu::BlendSpace::encoded));
    // Takes a copy of a scene descriptor and changes only the label, depth format and sample
    // count, so "Studio" becomes "Flat Studio" with the same functions and blending. The result
    // fits the pass from makeFlatTarget, which has one sample and no depth attachment.
    auto flat = [](gpu::RenderPipelineDescriptor descriptor) {
        descriptor.label = "Flat " + descriptor.label;
        descriptor.depthPixelFormat = std::nullopt;
        descriptor.sampleCount = 1;
        return descriptor;
    };
    flatStudio = build(gpuDevice, flat(scenePipeline("Studio", sceneVertex, studioFragment, true, gpu::BlendMode::off)));
    flatOverlay = build(gpuDevice, flat(scenePipeline("Overlay", overlayVertex, overlayFragment, false,
                                                      gpu::BlendMode::premultiplied, gpu::BlendSpace::encoded)));

    // Reuses the scene's vertex function and mesh layout, but draws into an rgba8 target, not the
    // bgra8 one of the scene pass.
    gpu::RenderPipelineDescriptor backdropShadowDescriptor;
    backdropShadowDescriptor.label = "Backdrop shadow";
    backdropShadowDescriptor.vertexFunction = sceneVertex;
    backdropShadowDescriptor.fragmentFunction = function(*library, "backdrop_shadow_fragment");
    backdropShadowDescriptor.vertexDescriptor = meshVertexDescriptor();
    backdropShadowDescriptor.colorPixelFormat = gpu::PixelFormat::rgba8Unorm_srgb;
    backdropShadow = build(gpuDevice, backdropShadowDescriptor);

    gpu::RenderPipelineDescriptor blurDescriptor;
    blurDescriptor.label = "Backdrop shadow blur";
    blurDescriptor.vertexFunction = overlayVertex;
    blurDescriptor.fragmentFunction = function(*library, "backdrop_shadow_blur_fragment");
    blurDescriptor.colorPixelFormat = gpu::PixelFormat::rgba8Unorm_srgb;
    backdropShadowBlur = build(gpuDevice, blurDescriptor);

    // With the less comparison, a fragment at exactly the stored depth is rejected, so the first
    // of two coincident surfaces stays visible.
    depthState = makeDepthState(gpuDevice, "Depth", gpu::CompareFunction::less, true);
    // Overlays and glass are tested against depth but do not write it: solid parts in front still
    // hide them, while they do not block anything drawn later behind them.
    overlayDepthState = makeDepthState(gpuDevice, "Overlay depth", gpu::CompareFunction::less, false);
    glassDepthState = makeDepthState(gpuDevice, "Glass depth", gpu::CompareFunction::less, false);
}

// The finish matters only for the screen: plain has its own pipeline, and every other finish uses
// deviceScreen.
const gpu::RenderPipelineState& RenderPipelines::devicePart(SlotMaterial::Kind kind, ScreenFinish screenFinish) const
{
    switch (kind) {
    case SlotMaterial::Kind::screen: return screenFinish == ScreenFinish::plain ? *devicePlainScreen : *deviceScreen;
    case SlotMaterial::Kind::coverGlass: return *deviceGlass;
    // Opaque parts and lens glass share the general device pipeline after the switch, as would a
    // value outside the listed kinds.
    case SlotMaterial::Kind::opaque:
    case SlotMaterial::Kind::lensGlass: break;
    }
    return *device;
}

} // namespace tolvo
