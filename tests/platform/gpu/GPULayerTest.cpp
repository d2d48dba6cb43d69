#include "support/GPUTest.h"
#include "support/TestSupport.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderCommandEncoder.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

using namespace tolvo;
using namespace tolvo::gpu;

namespace {

const char* const kFlatVertex = R"(#version 410 core
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";

const char* const kFlatFragment = R"(#version 410 core
#extension GL_ARB_shading_language_420pack : require
layout(std140, binding = 2) uniform Paint { vec4 color; } paint;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = paint.color; }
)";

// A quad over the whole target whose uv (0, 0) is the top-left corner.
const char* const kQuadVertex = R"(#version 410 core
out vec2 uv;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    uv = corner;
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";

const char* const kTexturedFragment = R"(#version 410 core
#extension GL_ARB_shading_language_420pack : require
layout(binding = 1) uniform sampler2D image;
in vec2 uv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(image, uv); }
)";

const char* const kBrokenFragment = R"(#version 410 core
layout(location = 0) out vec4 fragColor;
void main() { fragColor = undeclaredColour; }
)";

struct Vertex {
    float x, y, z;
};

struct Pixel {
    int b, g, r, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(r " << p.r << ", g " << p.g << ", b " << p.b << ", a " << p.a << ")";
}

class GPULayerTest : public test::GPUTest {
protected:
    void SetUp() override
    {
        test::GPUTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const auto write = [&](const char* name, const char* source) {
            std::ofstream(shaders.path() / name) << source;
        };
        write("flat.vert", kFlatVertex);
        write("paint.frag", kFlatFragment);
        write("quad.vert", kQuadVertex);
        write("textured.frag", kTexturedFragment);
        write("broken.frag", kBrokenFragment);
        library = Library::load(shaders.path());
        ASSERT_TRUE(library);
        queue = device->makeCommandQueue();
        ASSERT_TRUE(queue);
    }

    std::shared_ptr<RenderPipelineState> flatPipeline(int sampleCount, bool depth)
    {
        RenderPipelineDescriptor descriptor;
        descriptor.label = "Flat";
        descriptor.vertexFunction = library->makeFunction("flat");
        descriptor.fragmentFunction = library->makeFunction("paint");
        descriptor.vertexDescriptor = VertexDescriptor { { { VertexFormat::float3, 0 } }, sizeof(Vertex) };
        descriptor.colorPixelFormat = PixelFormat::bgra8Unorm_srgb;
        if (depth)
            descriptor.depthPixelFormat = PixelFormat::depth32Float;
        descriptor.sampleCount = sampleCount;
        return device->makeRenderPipelineState(descriptor);
    }

    std::shared_ptr<Texture> target(int width, int height, int samples = 1,
                                    PixelFormat format = PixelFormat::bgra8Unorm_srgb)
    {
        TextureDescriptor descriptor;
        descriptor.pixelFormat = format;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.sampleCount = samples;
        descriptor.usage = samples > 1 ? TextureUsage::renderTarget : TextureUsage::shaderReadAndRenderTarget;
        descriptor.storageMode = samples > 1 ? StorageMode::memoryless : StorageMode::shared;
        return device->makeTexture(descriptor);
    }

    // A quad from (x0, y0) to (x1, y1) in clip space at depth z, as two indexed triangles.
    void drawQuad(RenderCommandEncoder& encoder, float x0, float y0, float x1, float y1, float z,
                  std::array<float, 4> color)
    {
        encoder.setBytes(color.data(), sizeof(color), 2);
        drawQuadInBoundColor(encoder, x0, y0, x1, y1, z);
    }

    // The same in the colour already bound.
    void drawQuadInBoundColor(RenderCommandEncoder& encoder, float x0, float y0, float x1, float y1, float z)
    {
        const std::array<Vertex, 4> vertices { { { x0, y0, z }, { x1, y0, z }, { x0, y1, z }, { x1, y1, z } } };
        const std::array<std::uint32_t, 6> indices { 0, 1, 2, 2, 1, 3 };
        auto vertexBuffer = device->makeBuffer(vertices.data(), sizeof(vertices));
        auto indexBuffer = device->makeBuffer(indices.data(), sizeof(indices));
        ASSERT_TRUE(vertexBuffer && indexBuffer);
        encoder.setVertexBuffer(vertexBuffer.get(), 0, 0);
        encoder.drawIndexedTriangles(indices.size(), *indexBuffer);
    }

    static testing::AssertionResult runToCompletion(CommandBuffer& commandBuffer)
    {
        commandBuffer.commit();
        commandBuffer.waitUntilCompleted();
        if (commandBuffer.status() == CommandBuffer::Status::completed)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the command buffer failed: " << commandBuffer.error();
    }

    static std::vector<Pixel> readBack(const Texture& texture)
    {
        std::vector<std::uint8_t> bytes(std::size_t(texture.width()) * texture.height() * 4);
        EXPECT_TRUE(texture.getBytes(bytes.data(), std::size_t(texture.width()) * 4,
                                     { 0, 0, texture.width(), texture.height() }));
        std::vector<Pixel> pixels;
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            pixels.push_back({ bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3] });
        return pixels;
    }

    test::TemporaryDirectory shaders;
    std::shared_ptr<Library> library;
    std::shared_ptr<CommandQueue> queue;
};

TEST_F(GPULayerTest, MultisampledPassResolvesTopRowFirstWithTheClearColourEncodedAsSRGB)
{
    auto pipeline = flatPipeline(4, false);
    auto color = target(8, 8, 4);
    auto resolve = target(8, 8);
    ASSERT_TRUE(color && resolve);
    RenderPassDescriptor pass;
    pass.colorAttachment = { color, resolve, LoadAction::clear, StoreAction::multisampleResolve, { 0.5, 0, 0, 1 } };
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(*pipeline);
    drawQuad(*encoder, -1, 1, 1, 0, 0.5f, { 0, 1, 0, 1 });
    encoder->endEncoding();
    ASSERT_TRUE(runToCompletion(*commandBuffer));

    const auto pixels = readBack(*resolve);
    // Clip-space y = +1 is the top of the image, and read-back rows start at the top.
    EXPECT_EQ(pixels[0], (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels[3 * 8 + 7], (Pixel { 0, 255, 0, 255 }));
    // Linear 0.5 is stored as sRGB 188.
    EXPECT_EQ(pixels[4 * 8], (Pixel { 0, 0, 188, 255 }));
    EXPECT_EQ(pixels[7 * 8 + 7], (Pixel { 0, 0, 188, 255 }));
}

TEST_F(GPULayerTest, DepthRunsFromZeroToOneAndTheNearerSurfaceWins)
{
    auto pipeline = flatPipeline(1, true);
    auto color = target(4, 1);
    auto depth = target(4, 1, 1, PixelFormat::depth32Float);
    ASSERT_TRUE(color && depth);
    auto less = device->makeDepthStencilState({ "Depth", CompareFunction::less, true });
    RenderPassDescriptor pass;
    pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, { 0, 0, 0, 1 } };
    pass.depthAttachment = { depth, LoadAction::clear, StoreAction::store, 1.0 };
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(*pipeline);
    encoder->setDepthStencilState(*less);
    drawQuad(*encoder, -1, 1, 1, -1, 0.75f, { 1, 0, 0, 1 });
    drawQuad(*encoder, -1, 1, 0, -1, 0.25f, { 0, 0, 1, 1 });
    drawQuad(*encoder, -1, 1, 1, -1, 0.5f, { 0, 1, 0, 1 });
    // Below depth 0 lies outside the clip volume, in front of everything that is drawn.
    drawQuad(*encoder, -1, 1, 1, -1, -0.5f, { 1, 1, 1, 1 });
    encoder->endEncoding();
    ASSERT_TRUE(runToCompletion(*commandBuffer));

    const auto pixels = readBack(*color);
    EXPECT_EQ(pixels[0], (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 0, 255, 0, 255 }));
    float depths[4] = {};
    ASSERT_TRUE(depth->getBytes(depths, sizeof(depths), { 0, 0, 4, 1 }));
    EXPECT_FLOAT_EQ(depths[0], 0.25f);
    EXPECT_FLOAT_EQ(depths[3], 0.5f);
}

TEST_F(GPULayerTest, BytesSetEarlierInAPassAreStillReadAfterTheUniformStorageIsRecycled)
{
    auto pipeline = flatPipeline(1, false);
    auto color = target(2, 1);
    ASSERT_TRUE(color);
    RenderPassDescriptor pass;
    pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, { 0, 0, 0, 1 } };
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(*pipeline);
    // The left half is drawn before, the right half after many more bytes than the uniform
    // storage holds were set for another block, as a long export's frames set them.
    drawQuad(*encoder, -1, 1, 0, -1, 0.5f, { 0, 1, 0, 1 });
    const std::array<float, 64> other {};
    for (int i = 0; i < 8192; ++i)
        encoder->setBytes(other.data(), sizeof(other), 3);
    drawQuadInBoundColor(*encoder, 0, 1, 1, -1, 0.5f);
    encoder->endEncoding();
    ASSERT_TRUE(runToCompletion(*commandBuffer));

    const auto pixels = readBack(*color);
    EXPECT_EQ(pixels[0], (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 0, 255, 0, 255 })) << "the colour set before the storage was recycled";
}

TEST_F(GPULayerTest, CullingDropsTheSideAsked)
{
    // Left: a quad whose corners run counter-clockwise with y upward (its front towards the
    // viewer); right: one whose corners run clockwise (its back).
    const Pixel clear { 0, 0, 0, 255 }, front { 0, 255, 0, 255 }, back { 0, 0, 255, 255 };
    const struct {
        CullMode mode;
        Pixel left, right;
    } cases[] = { { CullMode::none, front, back }, { CullMode::back, front, clear }, { CullMode::front, clear, back } };
    auto pipeline = flatPipeline(1, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto color = target(2, 1);
        ASSERT_TRUE(color);
        RenderPassDescriptor pass;
        pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, { 0, 0, 0, 1 } };
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        ASSERT_TRUE(encoder);
        encoder->setRenderPipelineState(*pipeline);
        encoder->setCullMode(c.mode);
        drawQuad(*encoder, -1, -1, 0, 1, 0.5f, { 0, 1, 0, 1 });
        drawQuad(*encoder, 0, 1, 1, -1, 0.5f, { 1, 0, 0, 1 });
        encoder->endEncoding();
        ASSERT_TRUE(runToCompletion(*commandBuffer));

        const auto pixels = readBack(*color);
        EXPECT_EQ(pixels[0], c.left);
        EXPECT_EQ(pixels[1], c.right);
    }
}

TEST_F(GPULayerTest, TextureCoordinateOriginSamplesTheFirstUploadedRow)
{
    RenderPipelineDescriptor descriptor;
    descriptor.label = "Textured";
    descriptor.vertexFunction = library->makeFunction("quad");
    descriptor.fragmentFunction = library->makeFunction("textured");
    descriptor.colorPixelFormat = PixelFormat::bgra8Unorm_srgb;
    auto pipeline = device->makeRenderPipelineState(descriptor);

    auto image = device->makeTexture({ PixelFormat::rgba8Unorm_srgb, 2, 2 });
    ASSERT_TRUE(image);
    const std::uint8_t rgba[] = { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 };
    ASSERT_TRUE(image->replaceRegion({ 0, 0, 2, 2 }, 0, rgba, 8));
    SamplerDescriptor nearestSampling;
    nearestSampling.minFilter = nearestSampling.magFilter = SamplerFilter::nearest;
    auto nearest = device->makeSamplerState(nearestSampling);

    auto color = target(2, 2);
    RenderPassDescriptor pass;
    pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, {} };
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(*pipeline);
    encoder->setFragmentTexture(image.get(), 1);
    encoder->setFragmentSamplerState(nearest.get(), 1);
    encoder->drawPrimitives(PrimitiveType::triangleStrip, 0, 4);
    encoder->endEncoding();
    ASSERT_TRUE(runToCompletion(*commandBuffer));

    const auto pixels = readBack(*color);
    EXPECT_EQ(pixels[0], (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(pixels[2], (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 255, 255, 255, 255 }));
}

TEST_F(GPULayerTest, MipmapsAreGeneratedDownToOnePixel)
{
    TextureDescriptor descriptor { PixelFormat::rgba8Unorm_srgb, 6, 3, true };
    auto texture = device->makeTexture(descriptor);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->mipmapLevelCount(), 3);
    const std::vector<std::uint8_t> rgba(6 * 3 * 4, 200);
    ASSERT_TRUE(texture->replaceRegion({ 0, 0, 6, 3 }, 0, rgba.data(), 6 * 4));
    auto commandBuffer = queue->makeCommandBuffer();
    auto blit = commandBuffer->makeBlitCommandEncoder();
    blit->generateMipmaps(*texture);
    blit->endEncoding();
    ASSERT_TRUE(runToCompletion(*commandBuffer));

    std::uint8_t smallest[4] = {};
    ASSERT_TRUE(texture->getBytes(smallest, 4, { 0, 0, 1, 1 }, 2));
    for (std::uint8_t channel : smallest)
        EXPECT_NEAR(channel, 200, 1);
    EXPECT_FALSE(texture->getBytes(smallest, 4, { 0, 0, 1, 1 }, 3));
}

TEST_F(GPULayerTest, CompletionHandlersRunLaterFromTheEventLoop)
{
    auto commandBuffer = queue->makeCommandBuffer();
    bool completed = false;
    commandBuffer->addCompletedHandler([&] { completed = true; });
    commandBuffer->commit();
    EXPECT_FALSE(completed);
    EXPECT_TRUE(test::spinUntil([&] { return completed; }));
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::completed);
}

TEST_F(GPULayerTest, RefusesWhatCannotBeMade)
{
    const int tooLarge = device->maxTextureSize() + 1;
    EXPECT_FALSE(device->makeTexture({ PixelFormat::bgra8Unorm_srgb, 0, 4 }));
    EXPECT_FALSE(device->makeTexture({ PixelFormat::bgra8Unorm_srgb, tooLarge, 4 }));
    EXPECT_FALSE(device->makeTexture({ PixelFormat::bgra8Unorm_srgb, 4, 4, false, 4, TextureUsage::shaderRead }));
    EXPECT_FALSE(device->makeBuffer(nullptr, 0));

    RenderPipelineDescriptor broken;
    broken.label = "Broken";
    broken.vertexFunction = library->makeFunction("flat");
    broken.fragmentFunction = library->makeFunction("broken");
    broken.colorPixelFormat = PixelFormat::bgra8Unorm_srgb;
    try {
        device->makeRenderPipelineState(broken);
        FAIL() << "a pipeline with a broken shader was built";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("\u201Cbroken\u201D"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(library->makeFunction("missing"));
}

TEST_F(GPULayerTest, MisuseIsReportedAsTheCommandBuffersError)
{
    auto multisampled = flatPipeline(4, false);
    auto color = target(2, 2);
    RenderPassDescriptor pass;
    pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, {} };
    auto commandBuffer = queue->makeCommandBuffer();
    auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
    ASSERT_TRUE(encoder);
    encoder->setRenderPipelineState(*multisampled);
    encoder->drawPrimitives(PrimitiveType::triangle, 0, 3);
    encoder->endEncoding();
    EXPECT_FALSE(commandBuffer->makeRenderCommandEncoder(RenderPassDescriptor {}));
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(commandBuffer->status(), CommandBuffer::Status::error);
    EXPECT_NE(commandBuffer->error().find("\u201CFlat\u201D does not match"), std::string::npos) << commandBuffer->error();
}

// Labels name user content (a text texture is labelled with its text): one longer than the
// driver takes must not fail the next command buffer.
TEST_F(GPULayerTest, LabelsOfAnyLengthLeaveNoErrorBehind)
{
    std::string accented;
    for (int i = 0; i < 700; ++i)
        accented += "\u00E9";
    for (const std::string& label : { std::string(300, 'x'), std::string(10000, 'y'), accented, std::string("\U0001F600") + accented }) {
        SCOPED_TRACE(label.size());
        auto texture = device->makeTexture({ PixelFormat::bgra8Unorm_srgb, 4, 4 });
        auto buffer = device->makeBuffer(label.data(), 16);
        ASSERT_TRUE(texture && buffer);
        texture->setLabel(label);
        buffer->setLabel(label);
        EXPECT_EQ(texture->label(), label);

        auto color = target(2, 2);
        RenderPassDescriptor pass;
        pass.colorAttachment = { color, nullptr, LoadAction::clear, StoreAction::store, { 0, 0, 1, 1 } };
        auto commandBuffer = queue->makeCommandBuffer();
        auto encoder = commandBuffer->makeRenderCommandEncoder(pass);
        ASSERT_TRUE(encoder);
        encoder->endEncoding();
        EXPECT_TRUE(runToCompletion(*commandBuffer));
    }
}

TEST_F(GPULayerTest, DevicesHaveTheirOwnIdentityAndWorkSideBySide)
{
    EXPECT_EQ(Device::systemDefault(), device);
    auto second = Device::create();
    ASSERT_TRUE(second);
    EXPECT_NE(second->registryID(), device->registryID());
    const std::uint8_t pixel[4] = { 1, 2, 3, 4 };
    auto theirs = second->makeTexture({ PixelFormat::rgba8Unorm_srgb, 1, 1 });
    auto ours = device->makeTexture({ PixelFormat::rgba8Unorm_srgb, 1, 1 });
    ASSERT_TRUE(theirs && ours);
    EXPECT_TRUE(theirs->replaceRegion({ 0, 0, 1, 1 }, 0, pixel, 4));
    EXPECT_TRUE(ours->replaceRegion({ 0, 0, 1, 1 }, 0, pixel, 4));
    std::uint8_t back[4] = {};
    ASSERT_TRUE(theirs->getBytes(back, 4, { 0, 0, 1, 1 }));
    EXPECT_EQ(back[2], 3);
    ASSERT_TRUE(ours->getBytes(back, 4, { 0, 0, 1, 1 }));
    EXPECT_EQ(back[3], 4);
}

} // namespace
