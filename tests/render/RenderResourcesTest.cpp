/*
 * Checks the GPU objects a render draws with: the backdrop's geometry, the pipelines and depth
 * states built from the shader library, and the device meshes loaded from files. The backdrop's
 * shape is tested on the CPU alone; the other tests share a fixture that needs a GPU device.
 * Failures are provoked through two temporary directories, one holding an altered copy of the
 * shaders and one holding mesh files written by the test. Each expected error is matched by its
 * case and by the start of its message.
 */
#include "support/GPUTest.h"
#include "support/TestSupport.h"

#include "platform/gpu/RenderError.h"
#include "platform/resources/Resources.h"
#include "render/DeviceAssetWriter.h"
#include "render/RenderResources.h"

#include <fstream>
#include <tuple>

using namespace tolvo;

namespace {

// Compares exactly, without a tolerance, so it suits vertices whose coordinates are plain
// constants or repeat the mesh's own float arithmetic. Occlusion must be 1 on all of them.
void expectVertex(const MeshVertex& vertex, glm::vec3 position, glm::vec3 normal)
{
    EXPECT_EQ(vertex.position, position);
    EXPECT_EQ(vertex.normal, normal);
    EXPECT_EQ(vertex.occlusion, 1.0f);
}

// The mesh is 35 rows of two vertices, left then right: the front edge of the floor, 33 points
// along a quarter circle, and the top of the wall. The 34 strips between the rows take two
// triangles each, so 34 × 6 = 204 indices. The arc has radius 1.1 about y -0.6, z 0, which puts
// the floor at -0.6 - 1.1 = -1.7 and the wall at z -1.1.
TEST(RenderResources, BackdropSweepsFromTheFloorUpIntoTheWall)
{
    const MeshData backdrop = RenderResources::backdropMesh();
    ASSERT_EQ(backdrop.vertices.size(), 70u);
    ASSERT_EQ(backdrop.indices.size(), 204u);
    expectVertex(backdrop.vertices[0], { -12, -1.7f, 10 }, { 0, 1, 0 });
    expectVertex(backdrop.vertices[1], { 12, -1.7f, 10 }, { 0, 1, 0 });
    expectVertex(backdrop.vertices[68], { -12, 8, -1.1f }, { 0, 0, 1 });
    expectVertex(backdrop.vertices[69], { 12, 8, -1.1f }, { 0, 0, 1 });
    // The first arc point lies where the floor ends, the last one at the foot of the wall.
    expectVertex(backdrop.vertices[2], { -12, -1.1f * 1.0f - 0.6f, -0.0f }, { 0, 1, 0 });
    // Row 33 ends the arc. Its height comes out of trigonometry that need not reach exactly zero
    // at a right angle, so it gets a tolerance where the other corners are compared exactly.
    EXPECT_NEAR(backdrop.vertices[66].position.y, -0.6f, 1e-6);
    EXPECT_FLOAT_EQ(backdrop.vertices[66].position.z, -1.1f);
    // The second texture coordinate counts rows, not distance: vertex 3 is the right end of row 1,
    // hence 1/34, and the top row reaches 1.
    EXPECT_EQ(backdrop.vertices[3].uv, glm::vec2(1, 1.0f / 34));
    EXPECT_EQ(backdrop.vertices[68].uv, glm::vec2(0, 1));
    const std::vector<std::uint32_t> first(backdrop.indices.begin(), backdrop.indices.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::uint32_t> { 0, 1, 3, 0, 3, 2 }));
    // The last strip starts at vertex 66 and repeats the pattern 0, 1, 3, 0, 3, 2 from there: 66,
    // 67, 69, 66, 69, 68.
    EXPECT_EQ(backdrop.indices.back(), 68u);
}

class RenderResourcesGPUTest : public test::GPUTest {
protected:
    // The application's shader library copied, with one function left out or replaced.
    std::shared_ptr<gpu::Library> libraryWith(const std::string& missing, const std::string& replaced = {},
                                              const std::string& replacement = {})
    {
        // Files are matched by name without extension, which is the shader function's name. Call
        // this once per test: copy_file throws when its target exists, and a second call would
        // find the first one's files still in the directory.
        const auto source = resourceDirectory() / "shaders";
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            const auto name = entry.path().filename();
            if (entry.path().stem() == missing || !entry.is_regular_file())
                continue;
            // The stream is a temporary, so it is flushed and closed at the end of the statement,
            // before the library reads the directory.
            if (entry.path().stem() == replaced)
                std::ofstream(shaders.path() / name) << replacement;
            else
                std::filesystem::copy_file(entry.path(), shaders.path() / name);
        }
        return gpu::Library::load(shaders.path());
    }

    // A real spec under another identifier. The identifier picks the mesh file, so tests can load
    // files of their own while the rest of the spec stays valid.
    DeviceSpec specNamed(const std::string& identifier)
    {
        DeviceSpec spec = DeviceSpec::all().front();
        spec.identifier = identifier;
        return spec;
    }

    // The smallest mesh with something to draw: three default vertices and three indices, which a
    // loaded part reports as an index count of 3.
    static MeshData triangle()
    {
        MeshData mesh;
        mesh.vertices.resize(3);
        mesh.indices = { 0, 1, 2 };
        return mesh;
    }

    // Writes to the path that resources built on the meshes directory look in: the identifier plus
    // ".device". Binary mode keeps the bytes unchanged on platforms that translate line ends.
    void writeMeshFile(const std::string& identifier, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(meshes.path() / (identifier + ".device"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // Compares just the first message.size() characters, because some messages end in text from
    // the driver or the system that varies between machines. An exception of another type is not
    // caught here and fails the test by itself.
    template <typename Build>
    static void expectRenderError(Build build, RenderError::Case errorCase, const std::string& message)
    {
        try {
            build();
            ADD_FAILURE() << "no error; expected: " << message;
        } catch (const RenderError& error) {
            EXPECT_EQ(error.errorCase(), errorCase) << error.what();
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message);
        }
    }

    // The test framework builds a new fixture for each test, so files written by one test are not
    // seen by another.
    test::TemporaryDirectory shaders;
    test::TemporaryDirectory meshes;
};

TEST_F(RenderResourcesGPUTest, BuildsEveryPipelineAndDepthStateFromTheShaderLibrary)
{
    // Built without naming a library, so this covers the application's own shaders. The pointers
    // are checked with ASSERT first because the lines below dereference them.
    const RenderPipelines pipelines(*device);
    for (const auto& pipeline : { pipelines.shadow, pipelines.studio, pipelines.device, pipelines.deviceScreen,
                                  pipelines.devicePlainScreen, pipelines.deviceGlass, pipelines.overlay })
        ASSERT_TRUE(pipeline);
    // Only the cover glass blends; a screen under plain glass shows its image alone.
    const std::tuple<SlotMaterial::Kind, ScreenFinish, const gpu::RenderPipelineState*> parts[] = {
        { SlotMaterial::Kind::opaque, ScreenFinish::plain, pipelines.device.get() },
        { SlotMaterial::Kind::lensGlass, ScreenFinish::glossy, pipelines.device.get() },
        { SlotMaterial::Kind::screen, ScreenFinish::plain, pipelines.devicePlainScreen.get() },
        { SlotMaterial::Kind::screen, ScreenFinish::glossy, pipelines.deviceScreen.get() },
        { SlotMaterial::Kind::screen, ScreenFinish::matte, pipelines.deviceScreen.get() },
        { SlotMaterial::Kind::coverGlass, ScreenFinish::plain, pipelines.deviceGlass.get() },
    };
    // Addresses are compared, so devicePart must return the very pipeline held in the struct, not
    // an equal one. In this table the finish changes the choice for the screen alone.
    for (const auto& [kind, finish, pipeline] : parts)
        EXPECT_EQ(&pipelines.devicePart(kind, finish), pipeline) << int(kind) << " " << toString(finish);
    EXPECT_EQ(pipelines.deviceGlass->label(), "Device glass");
    EXPECT_EQ(pipelines.deviceGlass->blending(), gpu::BlendMode::premultiplied);
    EXPECT_EQ(pipelines.device->blending(), gpu::BlendMode::off);
    EXPECT_EQ(pipelines.shadow->sampleCount(), 1);
    EXPECT_FALSE(pipelines.shadow->colorPixelFormat());
    EXPECT_EQ(pipelines.overlay->sampleCount(), 4);
    EXPECT_FALSE(pipelines.overlay->vertexDescriptor());
    EXPECT_EQ(pipelines.studio->vertexDescriptor()->stride, 48u);
    EXPECT_EQ(pipelines.depthState->depthCompareFunction(), gpu::CompareFunction::less);
    EXPECT_TRUE(pipelines.depthState->depthWriteEnabled());
    // Overlays and glass are hidden by nearer geometry but leave the depth buffer untouched, so
    // they do not block what is drawn after them.
    EXPECT_EQ(pipelines.overlayDepthState->depthCompareFunction(), gpu::CompareFunction::less);
    EXPECT_FALSE(pipelines.overlayDepthState->depthWriteEnabled());
    EXPECT_EQ(pipelines.glassDepthState->depthCompareFunction(), gpu::CompareFunction::less);
    EXPECT_FALSE(pipelines.glassDepthState->depthWriteEnabled());
}

TEST_F(RenderResourcesGPUTest, PipelineFailuresNameWhatFailed)
{
    // A null library is reported as unavailable, which is a different case from a library that
    // loads but lacks a function.
    expectRenderError([&] { RenderPipelines(*device, nullptr); }, RenderError::Case::shaderLibraryUnavailable,
                      "Could not load the compiled OpenGL shader library.");
    expectRenderError([&] { RenderPipelines(*device, libraryWith("overlay_fragment").get()); },
                      RenderError::Case::missingShaderFunction, "Missing shader function \u201Coverlay_fragment\u201D.");
}

TEST_F(RenderResourcesGPUTest, ABrokenShaderFailsItsPipelineWithTheDriversReason)
{
    // The library is loaded outside the checked call, so loading has to accept source that does
    // not compile; the error must surface when the pipeline using the function is built.
    const auto library = libraryWith("", "studio_fragment", "#version 410 core\nvoid main() { undeclared = 1.0; }\n");
    expectRenderError([&] { RenderPipelines(*device, library.get()); }, RenderError::Case::pipelineCreationFailed,
                      "Could not build pipeline \u201CStudio\u201D: the shader function \u201Cstudio_fragment\u201D does not compile");
}

// One instance is kept at a time, for the device last asked for. Going back to the first device
// therefore builds a third instance. Since first is still held here, its address cannot be reused,
// and the inequality proves that the instance is new.
TEST_F(RenderResourcesGPUTest, SharedInstanceFollowsTheDevice)
{
    const auto first = RenderResources::shared(device);
    EXPECT_EQ(RenderResources::shared(device), first);
    auto otherDevice = gpu::Device::create();
    ASSERT_TRUE(otherDevice);
    const auto second = RenderResources::shared(otherDevice);
    EXPECT_NE(second, first);
    EXPECT_EQ(RenderResources::shared(otherDevice), second);
    const auto third = RenderResources::shared(device);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->device(), device);
}

TEST_F(RenderResourcesGPUTest, UploadsTheBackdrop)
{
    RenderResources resources(device, meshes.path());
    EXPECT_EQ(resources.backdrop().indexCount, 204u);
    // 70 vertices of 48 bytes, 3360 in all; 48 is also the stride in the studio pipeline's vertex
    // descriptor, and the two must agree.
    EXPECT_EQ(resources.backdrop().vertexBuffer->length(), 70u * 48);
    EXPECT_EQ(resources.backdrop().vertexBuffer->label(), "Backdrop vertices");
    EXPECT_EQ(resources.backdrop().indexBuffer->label(), "Backdrop indices");
}

// The file lists cover glass, an empty front glass and the frame; what comes back is the frame,
// then the cover glass. The order of the result follows the slots, not the file.
TEST_F(RenderResourcesGPUTest, DeviceMeshesLoadOnceInSlotOrderWithoutEmptyParts)
{
    RenderResources resources(device, meshes.path());
    const DeviceSpec spec = specNamed("test-phone");
    expectRenderError([&] { resources.meshes(spec); }, RenderError::Case::deviceAssetUnavailable,
                      "Could not load the test-phone model: missing");

    // A failed load is not remembered: once the file is there, the next call loads it.
    writeMeshFile("test-phone", DeviceAsset::write({
        { DeviceMaterialSlot::coverGlass, triangle() },
        { DeviceMaterialSlot::frontGlass, MeshData {} },
        { DeviceMaterialSlot::frame, triangle() },
    }));
    const auto& parts = resources.meshes(spec);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].first, DeviceMaterialSlot::frame);
    EXPECT_EQ(parts[1].first, DeviceMaterialSlot::coverGlass);
    EXPECT_EQ(parts[0].second.indexCount, 3u);
    EXPECT_EQ(parts[0].second.vertexBuffer->label(), "frame vertices");
    EXPECT_EQ(parts[1].second.indexBuffer->label(), "coverGlass indices");

    // With the file gone, getting the same vertex buffer again shows that the meshes were kept and
    // not read a second time.
    std::filesystem::remove(meshes.path() / "test-phone.device");
    EXPECT_EQ(resources.meshes(spec)[0].second.vertexBuffer, parts[0].second.vertexBuffer);
}

// A file that exists but cannot be parsed gives the same error case as a missing one; the text
// after the colon tells them apart.
TEST_F(RenderResourcesGPUTest, ABrokenMeshFileNamesItsReason)
{
    RenderResources resources(device, meshes.path());
    writeMeshFile("broken", { 'T', 'L', 'V' });
    expectRenderError([&] { resources.meshes(specNamed("broken")); }, RenderError::Case::deviceAssetUnavailable,
                      "Could not load the broken model: malformed(\"bad header\")");
}

// An empty mesh throws instead of becoming an empty buffer, so code that uploads meshes has to
// leave empty ones out first. The label passed in is what the message names.
TEST_F(RenderResourcesGPUTest, AMeshWithoutIndicesIsNoBuffer)
{
    expectRenderError([&] { GPUMesh(*device, MeshData {}, "Empty"); }, RenderError::Case::bufferAllocationFailed,
                      "Could not allocate GPU buffer for Empty.");
}

} // namespace
