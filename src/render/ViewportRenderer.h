#pragma once

#include "model/DeviceSpec.h"
#include "model/DeviceTransform.h"
#include "model/LightSetup.h"
#include "model/StudioCamera.h"
#include "platform/async/Task.h"
#include "platform/geometry/Geometry.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPassDescriptor.h"
#include "render/BackdropShadow.h"
#include "render/OffscreenImage.h"
#include "render/OffscreenTiling.h"
#include "render/RenderResources.h"
#include "render/RenderScene.h"
#include "render/SceneUniforms.h"
#include "render/ShadowMap.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tolvo {

namespace gpu {
class RenderCommandEncoder;
}

class TextTextureCache;


// What the shadow map was rendered from: one drawn device.
struct ShadowCaster {
    DeviceSpec spec;
    DeviceTransform transform;
    friend bool operator==(const ShadowCaster&, const ShadowCaster&) = default;
};

// Draws one scene: a shadow pass from the key light into a depth map, then the studio backdrop
// and every visible layer in stacking order. The live viewport and offscreen rendering share
// it. Used only on the thread that made it (the live viewport's render thread, or the main
// thread for offscreen renders), with a device made on that thread.
class ViewportRenderer : public std::enable_shared_from_this<ViewportRenderer> {
public:
    // Called for every frame, so the renderer always draws what the document holds now.
    using SceneSource = std::function<RenderScene()>;

    // Throws RenderError when the queue, the shared resources or the shadow map cannot be made.
    ViewportRenderer(std::shared_ptr<gpu::Device> device, SceneSource scene);
    ~ViewportRenderer();
    ViewportRenderer(const ViewportRenderer&) = delete;
    ViewportRenderer& operator=(const ViewportRenderer&) = delete;

    // Encodes the shadow pass (when the casters or the light changed) and the scene pass into
    // the pass's colour attachment. `region` is in scene pixels; none draws the whole scene.
    // The shadow map counts as drawn once the command buffer has completed without error.
    // Throws RenderError, before anything is encoded, when a screenshot cannot be uploaded.
    void encodeScene(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass, std::optional<Rect> region);

    // Renders the scene, or `region` of it, into an image of `width` × `height` pixels (each side
    // 1…16384), four times multisampled, in tiles of at most 4096 pixels a side that share one
    // shadow map. Continues on the main thread once the GPU has finished; throws RenderError for
    // any failure the GPU reports, never returning a picture that was not drawn. With
    // `timings`, the phases are run one after another and measured. The renderer must be owned
    // by a shared_ptr while the render runs. A picture in one tile is read back in strips, each
    // told of to `rowsFinal` as soon as it is in the image, so encoding can start while the rest
    // is read.
    Task<OffscreenImage> renderOffscreen(int width, int height, std::optional<Rect> region = std::nullopt,
                                         std::shared_ptr<OffscreenTimings> timings = nullptr,
                                         OffscreenRowsFinal rowsFinal = nullptr);

    static constexpr int maximumOffscreenSide = 16384;

    // The largest side of one tile of an offscreen render; smaller tiles let a test draw a
    // small picture in several tiles.
    int maximumTileSide() const { return m_maximumTileSide; }
    void setMaximumTileSide(int side) { m_maximumTileSide = std::clamp(side, 1, tolvo::maximumTileSide); }
    // Whether an offscreen render draws the picture around the devices single-sampled and only
    // the devices' part multisampled (the default), or multisamples every pixel.
    bool compositesAroundDevices() const { return m_compositesAroundDevices; }
    void setCompositesAroundDevices(bool composites) { m_compositesAroundDevices = composites; }

    const StudioCamera& camera() const { return m_camera; }
    // How many times the shadow map has been rendered.
    int shadowPassCount() const { return m_shadowPassCount; }
    // How many times the backdrop's shadow has been drawn.
    int backdropShadowPassCount() const { return m_backdropShadowPassCount; }
    // Renders the shadow map again with the next frame, as after a change of casters.
    void invalidateShadowMap() { m_shadowLighting.reset(); }
    // Whether the next frame of an unchanged scene can use the shadow map as it is.
    bool hasValidShadowMap() const { return m_shadowLighting.has_value(); }

private:
    // A device of the frame whose meshes are loaded.
    struct DrawnDevice {
        const RenderScene::Device* layer = nullptr;
        const RenderResources::DeviceMeshes* meshes = nullptr;
        glm::mat4 model { 1.0f };
        // The screenshot's texture; null without one or when it could not be uploaded.
        std::shared_ptr<gpu::Texture> screen;
    };

    // What one frame draws: the visible layers of the scene and its uniforms.
    struct Frame {
        const RenderScene* scene = nullptr;
        Rect region;
        float aspect = 1;
        double width = 0;
        double height = 0;
        SceneUniforms uniforms;
        std::vector<const RenderScene::Layer*> layers;
        std::vector<DrawnDevice> devices;
    };

    // The draws of the scene pass, which a measured render runs as passes of their own.
    enum ScenePart : unsigned {
        deviceBodyPart = 1,
        screenPart = 2,
        backdropPart = 4,
        textPart = 8,
        glassPart = 16,
        allParts = 31,
    };

    Frame prepareFrame(const RenderScene& scene, std::optional<Rect> region, double drawableWidth,
                       double drawableHeight, std::optional<float> aspect);
    // The shadow map and the backdrop's shadow, when what they show changed.
    void encodeShadowPass(gpu::CommandBuffer& commandBuffer, const Frame& frame);
    bool encodeShadowMap(gpu::CommandBuffer& commandBuffer, const Frame& frame);
    bool encodeBackdropShadow(gpu::CommandBuffer& commandBuffer, const Frame& frame);
    // Takes the shadow map encoded into `commandBuffer` as drawn when the buffer completed
    // without error; after a failure it is rendered again with the next frame.
    void settleShadowMap(const gpu::CommandBuffer& commandBuffer);
    void encodeScenePass(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass, const Frame& frame,
                         unsigned parts = allParts);
    // The studio backdrop with the pipeline and uniforms of the scene pass or the backdrop's shadow.
    void drawBackdrop(gpu::RenderCommandEncoder& encoder);
    // A device's parts but its cover glass, nearest first; binds its screen texture.
    void drawDeviceSolid(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device, unsigned parts = allParts);
    // The cover glass over a device drawn before, blended.
    void drawDeviceGlass(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device);
    void drawDevicePart(gpu::RenderCommandEncoder& encoder, const DrawnDevice& device, DeviceMaterialSlot slot,
                        const GPUMesh& mesh, bool screenTextured);
    // False when the text does not show in the frame or cannot be rasterised.
    bool drawText(gpu::RenderCommandEncoder& encoder, const RenderScene::Text& text, const Frame& frame, double scale,
                  const gpu::RenderPipelineState& pipeline);
    std::shared_ptr<gpu::CommandBuffer> makeCommandBuffer();
    void throwIfFailed(const gpu::CommandBuffer& commandBuffer) const;
    std::shared_ptr<gpu::CommandBuffer> encodeTile(const RenderScene& scene, const gpu::RenderPassDescriptor& pass,
                                                   const Rect& region, float aspect);
    void renderTileMeasured(const RenderScene& scene, const gpu::RenderPassDescriptor& pass, const Rect& region,
                            float aspect, OffscreenTimings& timings);
    void renderFlatMeasured(const RenderScene& scene, const gpu::RenderPassDescriptor& pass, const Rect& region,
                            float aspect, const PixelBox& hole, OffscreenTimings& timings);
    void renderShadowsMeasured(const Frame& frame, OffscreenTimings& timings);
    // Encodes, commits and waits for one command buffer, adding the time to `total`.
    void runMeasured(double& total, const std::function<void(gpu::CommandBuffer&)>& encode);
    // The pixels of an offscreen tile drawn by `frame` that its devices can touch, when drawing
    // the rest single-sampled pays (empty when no device shows); none when the whole tile is
    // to be multisampled.
    std::optional<PixelBox> compositeBox(const Frame& frame) const;
    // The backdrop and the text layers, single-sampled, into the pass's colour attachment; the
    // backdrop is left out of `hole`, where the devices' box is laid over the picture.
    void encodeFlatPass(gpu::CommandBuffer& commandBuffer, gpu::RenderPassDescriptor pass, const Frame& frame,
                        bool pruneTexts, const PixelBox& hole = {});
    // What the shadow textures are drawn from for `frame`, and whether they show it already.
    struct ShadowSource {
        std::vector<ShadowCaster> casters;
        bool mapValid = false;
        bool backdropValid = false;
    };
    ShadowSource shadowSource(const Frame& frame) const;

    std::shared_ptr<gpu::Device> m_device;
    SceneSource m_scene;
    std::unique_ptr<TextTextureCache> m_textTextures;
    StudioCamera m_camera;
    std::shared_ptr<gpu::CommandQueue> m_commandQueue;
    std::shared_ptr<RenderResources> m_resources;
    ShadowMap m_shadowMap;
    std::vector<ShadowCaster> m_shadowCasters;
    std::optional<LightSetup> m_shadowLighting;
    // The scene framing the backdrop's shadow was drawn for.
    struct BackdropFraming {
        Size sceneSize;
        float aspect = 1;
        friend bool operator==(const BackdropFraming&, const BackdropFraming&) = default;
    };
    BackdropShadow m_backdropShadow;
    std::optional<BackdropFraming> m_backdropShadowFraming;
    // Shadows encoded into a command buffer that has not completed yet.
    struct PendingShadow {
        const gpu::CommandBuffer* commandBuffer = nullptr;
        std::vector<ShadowCaster> casters;
        LightSetup lighting = LightSetup::softbox;
        BackdropFraming framing;
    };
    std::optional<PendingShadow> m_pendingShadow;
    int m_shadowPassCount = 0;
    int m_backdropShadowPassCount = 0;
    int m_maximumTileSide = tolvo::maximumTileSide;
    bool m_compositesAroundDevices = true;
};

} // namespace tolvo
