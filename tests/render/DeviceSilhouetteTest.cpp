#include "support/GPUTest.h"
#include "support/TestSupport.h"

#include "model/DeviceFinish.h"
#include "model/DeviceProjection.h"
#include "model/DeviceTransform.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/RenderCommandEncoder.h"
#include "render/BackdropShadow.h"
#include "render/DepthSlice.h"
#include "render/RenderResources.h"
#include "render/SceneUniforms.h"
#include "render/ShaderBindings.h"
#include "render/ShadowMap.h"

#include <QImage>
#include <optional>

using namespace tolvo;

namespace {

constexpr int kSize = 320;

// A screenshot whose top half is orange and bottom half blue, so the picture shows which way
// up the screen image lies.
ImageAsset twoToneScreenshot()
{
    auto bitmap = std::make_shared<RGBAImage>();
    bitmap->width = 8;
    bitmap->height = 16;
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            const bool top = y < bitmap->height / 2;
            bitmap->bytes.insert(bitmap->bytes.end(), { std::uint8_t(top ? 255 : 20), std::uint8_t(top ? 140 : 60),
                                                        std::uint8_t(top ? 0 : 230), 255 });
        }
    }
    ImageAsset asset;
    asset.image = std::move(bitmap);
    asset.name = "Two tone.png";
    return asset;
}

struct Bounds {
    int minX = kSize, minY = kSize, maxX = -1, maxY = -1;
};

class DeviceSilhouetteTest : public test::GPUTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Draws the device over pure green (or, with a backdrop colour, in the studio) after its
    // shadow pass, and reads the picture back as BGRA, top row first.
    std::vector<std::uint8_t> render(const DeviceSpec& spec, const DeviceTransform& transform,
                                     std::optional<Color> backdrop = std::nullopt)
    {
        auto resources = RenderResources::shared(device);
        const auto& parts = resources->meshes(spec);
        EXPECT_FALSE(parts.empty());
        const RenderPipelines& pipelines = resources->pipelines();
        auto screen = resources->screenTextures().texture(screenshot);
        EXPECT_TRUE(screen);

        const Size sceneSize { kSize, kSize };
        const Rect region(0, 0, kSize, kSize);
        SceneUniforms scene = makeSceneUniforms(sceneSize, SceneBackground::color(backdrop.value_or(Color(0, 1, 0))), LightSetup::softbox,
                                                StudioCamera(), region, kSize, kSize, 1.0f);
        const glm::mat4 model = deviceModelMatrix(transform, spec);
        const DeviceAppearance appearance = tolvo::appearance(spec.finishes.front());

        auto queue = device->makeCommandQueue();
        auto commandBuffer = queue->makeCommandBuffer();
        const ShadowMap shadowMap = ShadowMap::make(*device);
        {
            auto shadow = commandBuffer->makeRenderCommandEncoder(shadowMap.passDescriptor());
            shadow->setRenderPipelineState(*pipelines.shadow);
            shadow->setDepthStencilState(*pipelines.depthState);
            shadow->setDepthBias(0.002f, 1.5f, 0.01f);
            shadow->setBytes(&scene, sizeof(scene), sceneUniformsIndex);
            const DrawUniforms draw = shadowUniforms(model);
            shadow->setBytes(&draw, sizeof(draw), drawUniformsIndex);
            for (const auto& [slot, mesh] : parts) {
                if (slot == DeviceMaterialSlot::screen || slot == DeviceMaterialSlot::coverGlass)
                    continue;
                shadow->setVertexBuffer(mesh.vertexBuffer.get(), 0, 0);
                shadow->drawIndexedTriangles(mesh.indexCount, *mesh.indexBuffer);
            }
            shadow->endEncoding();
        }
        BackdropShadow backdropShadow;
        if (backdrop) {
            backdropShadow.prepare(*device, sceneSize);
            const SceneUniforms whole = makeSceneUniforms(sceneSize, SceneBackground::color(*backdrop), LightSetup::softbox,
                                                          StudioCamera(), region, backdropShadow.texture->width(),
                                                          backdropShadow.texture->height(), 1.0f);
            EXPECT_TRUE(backdropShadow.encode(*commandBuffer, pipelines, resources->backdrop(), whole, *shadowMap.texture));
        }

        const auto texture = [&](gpu::PixelFormat format, int samples) {
            gpu::TextureDescriptor descriptor { format, kSize, kSize, false, samples,
                                                samples > 1 ? gpu::TextureUsage::renderTarget
                                                            : gpu::TextureUsage::shaderReadAndRenderTarget,
                                                samples > 1 ? gpu::StorageMode::memoryless : gpu::StorageMode::shared };
            return device->makeTexture(descriptor);
        };
        gpu::RenderPassDescriptor pass;
        pass.colorAttachment = { texture(gpu::PixelFormat::bgra8Unorm_srgb, 4), texture(gpu::PixelFormat::bgra8Unorm_srgb, 1),
                                 gpu::LoadAction::clear, gpu::StoreAction::multisampleResolve,
                                 { scene.clearColor.r, scene.clearColor.g, scene.clearColor.b, 1 } };
        pass.depthAttachment = { texture(gpu::PixelFormat::depth32Float, 4), gpu::LoadAction::clear,
                                 gpu::StoreAction::dontCare, 1.0 };
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        EXPECT_TRUE(encoder);
        encoder->setBytes(&scene, sizeof(scene), sceneUniformsIndex);
        encoder->setFragmentTexture(shadowMap.texture.get(), shadowMapTextureIndex);
        encoder->setFragmentTexture(screen.get(), screenTextureIndex);
        encoder->setFragmentTexture(backdropShadow.texture.get(), backdropShadowTextureIndex);
        if (backdrop) {
            const DepthSlice behind = backdropDepthSlice(1);
            encoder->setViewport({ 0, 0, kSize, kSize, behind.near, behind.far });
            encoder->setRenderPipelineState(*pipelines.studio);
            encoder->setDepthStencilState(*pipelines.depthState);
            const DrawUniforms draw { glm::mat4(1.0f), glm::mat4(1.0f), glm::vec4(1.0f), glm::vec4(0.0f) };
            encoder->setBytes(&draw, sizeof(draw), drawUniformsIndex);
            encoder->setVertexBuffer(resources->backdrop().vertexBuffer.get(), 0, 0);
            encoder->drawIndexedTriangles(resources->backdrop().indexCount, *resources->backdrop().indexBuffer);
        }
        const DepthSlice slice = deviceDepthSlice(0, 1);
        encoder->setViewport({ 0, 0, kSize, kSize, slice.near, slice.far });
        for (bool glass : { false, true }) {
            encoder->setDepthStencilState(glass ? *pipelines.glassDepthState : *pipelines.depthState);
            for (const auto& [slot, mesh] : parts) {
                if ((slot == DeviceMaterialSlot::coverGlass) != glass)
                    continue;
                const SlotMaterial partMaterial = material(slot, appearance, spec.surface);
                encoder->setRenderPipelineState(pipelines.devicePart(partMaterial.kind, ScreenFinish::plain));
                const DrawUniforms draw = devicePartUniforms(slot, partMaterial, model, spec, ScreenFinish::plain, true);
                encoder->setBytes(&draw, sizeof(draw), drawUniformsIndex);
                encoder->setVertexBuffer(mesh.vertexBuffer.get(), 0, 0);
                encoder->drawIndexedTriangles(mesh.indexCount, *mesh.indexBuffer);
            }
        }
        encoder->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
        EXPECT_EQ(commandBuffer->status(), gpu::CommandBuffer::Status::completed) << commandBuffer->error();

        std::vector<std::uint8_t> pixels(std::size_t(kSize) * kSize * 4);
        EXPECT_TRUE(pass.colorAttachment.resolveTexture->getBytes(pixels.data(), kSize * 4, { 0, 0, kSize, kSize }));
        return pixels;
    }

    static void save(const std::vector<std::uint8_t>& bgra, const std::string& name)
    {
        const QImage image(bgra.data(), kSize, kSize, kSize * 4, QImage::Format_ARGB32);
        image.save(QString::fromStdString((test::outputDirectory("render") / ("gpu-" + name + ".png")).string()));
    }

    static const std::uint8_t* pixel(const std::vector<std::uint8_t>& bgra, int x, int y)
    {
        return bgra.data() + (std::size_t(y) * kSize + x) * 4;
    }

    static Bounds silhouette(const std::vector<std::uint8_t>& bgra)
    {
        Bounds bounds;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const std::uint8_t* p = pixel(bgra, x, y);
                if (p[0] == 0 && p[1] == 255 && p[2] == 0)
                    continue;
                bounds.minX = std::min(bounds.minX, x);
                bounds.minY = std::min(bounds.minY, y);
                bounds.maxX = std::max(bounds.maxX, x + 1);
                bounds.maxY = std::max(bounds.maxY, y + 1);
            }
        }
        return bounds;
    }

    // The silhouette lies within the projected box, and fills it but for the thin sides of the
    // box that the camera sees in perspective.
    static void expectWithinFrame(const Bounds& drawn, const Rect& frame, double coverage)
    {
        EXPECT_GE(drawn.minX, std::floor(frame.minX()) - 1);
        EXPECT_GE(drawn.minY, std::floor(frame.minY()) - 1);
        EXPECT_LE(drawn.maxX, std::ceil(frame.maxX()) + 1);
        EXPECT_LE(drawn.maxY, std::ceil(frame.maxY()) + 1);
        EXPECT_GE(drawn.maxX - drawn.minX, coverage * frame.width());
        EXPECT_GE(drawn.maxY - drawn.minY, coverage * frame.height());
    }

    ImageAsset screenshot = twoToneScreenshot();
};

TEST_P(DeviceSilhouetteTest, DrawsTheModelWhereTheCameraProjectsIt)
{
    const auto spec = DeviceSpec::withIdentifier(GetParam());
    ASSERT_TRUE(spec);
    const DeviceTransform facing;
    const auto picture = render(*spec, facing);
    save(picture, spec->identifier);
    const Rect frame = projectedDeviceFrame(facing, *spec, StudioCamera(), kSize, kSize);
    expectWithinFrame(silhouette(picture), frame, 0.95);

    // The screen shows the screenshot upright: orange above the middle, blue below it.
    const int x = int(frame.midX());
    const std::uint8_t* upper = pixel(picture, x, int(frame.minY() + frame.height() * 0.3));
    const std::uint8_t* lower = pixel(picture, x, int(frame.minY() + frame.height() * 0.7));
    EXPECT_GT(upper[2], 200);
    EXPECT_LT(upper[0], 60);
    EXPECT_GT(lower[0], 180);
    EXPECT_LT(lower[2], 60);
}

INSTANTIATE_TEST_SUITE_P(Catalog, DeviceSilhouetteTest,
                         ::testing::Values("iphone-18-pro-max", "iphone-18-pro", "iphone-air", "iphone-duo",
                                           "iphone-duo-folded", "ipad-pro-13"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(DeviceSilhouetteTest, ATurnedModelStaysWithinItsProjectedBox)
{
    const auto spec = DeviceSpec::withIdentifier("iphone-18-pro");
    ASSERT_TRUE(spec);
    DeviceTransform turned;
    turned.position = { 0.3f, -0.2f, 0 };
    turned.rotationDegrees = { 15, -35, 8 };
    const auto picture = render(*spec, turned);
    save(picture, "iphone-18-pro-turned");
    expectWithinFrame(silhouette(picture), projectedDeviceFrame(turned, *spec, StudioCamera(), kSize, kSize), 0.75);
}

TEST_F(DeviceSilhouetteTest, TheKeyLightCastsTheDevicesShadowOnTheBackdrop)
{
    const auto spec = DeviceSpec::withIdentifier("iphone-18-pro");
    ASSERT_TRUE(spec);
    const DeviceTransform facing;
    const auto picture = render(*spec, facing, Color(0.8f, 0.8f, 0.85f));
    save(picture, "iphone-18-pro-studio");
    // The softbox lights from the upper left and the front, so the shadow falls on the wall to
    // the right of the device and below it; the wall to its left is lit.
    const Rect frame = projectedDeviceFrame(facing, *spec, StudioCamera(), kSize, kSize);
    const int y = int(frame.midY() + frame.height() * 0.3);
    const std::uint8_t* shaded = pixel(picture, int(frame.maxX()) + 6, y);
    const std::uint8_t* lit = pixel(picture, int(frame.minX()) - 30, y);
    EXPECT_LT(shaded[1], lit[1] * 0.85) << "shaded " << int(shaded[1]) << ", lit " << int(lit[1]);
    EXPECT_GT(lit[1], 180);
}

} // namespace
