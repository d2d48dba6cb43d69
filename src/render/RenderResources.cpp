/*
 * Creates and caches the GPU objects that renderers on one thread share. Pipelines, backdrop and
 * screen-texture cache are made in the constructor, while device meshes are read, parsed and
 * uploaded on first request and then served from a map. Each thread holds on to one instance,
 * looked up by the device's registry id.
 */
#include "render/RenderResources.h"

#include "platform/gpu/RenderError.h"
#include "platform/image/RegularFile.h"
#include "platform/logging/Logging.h"
#include "platform/resources/Resources.h"
#include "render/DeviceAsset.h"

#include <cmath>
#include <stdexcept>
#include <thread>

namespace tolvo {

std::shared_ptr<RenderResources> RenderResources::shared(const std::shared_ptr<gpu::Device>& device)
{
    // One held per thread, as every thread draws with a device of its own. Never destroyed at
    // exit: the driver may have torn the device down by then.
    thread_local auto* held = new std::shared_ptr<RenderResources>();
    if (*held && (*held)->device()->registryID() == device->registryID())
        return *held;
    auto made = std::make_shared<RenderResources>(device);
    *held = made;
    return made;
}

RenderResources::RenderResources(std::shared_ptr<gpu::Device> device)
    : RenderResources(std::move(device), resourceDirectory() / "devices")
{
}

RenderResources::RenderResources(std::shared_ptr<gpu::Device> device, std::filesystem::path meshFolder)
    : m_device(std::move(device))
    , m_meshFolder(std::move(meshFolder))
{
    m_pipelines = std::make_unique<RenderPipelines>(*m_device);
    m_backdrop = std::make_unique<GPUMesh>(*m_device, backdropMesh(), "Backdrop");
    m_screenTextures = std::make_unique<ScreenTextureCache>(m_device);
}

RenderResources::~RenderResources()
{
    // A release on the wrong thread is only logged; the members are still destroyed afterwards.
    if (std::this_thread::get_id() != m_thread)
        qCCritical(tolvoRenderLog, "Render resources were released off the thread that made them");
}

const RenderResources::DeviceMeshes& RenderResources::meshes(const DeviceSpec& spec)
{
    if (const auto found = m_deviceMeshes.find(spec); found != m_deviceMeshes.end())
        return found->second;

    std::map<DeviceMaterialSlot, MeshData> parts;
    try {
        const std::filesystem::path path = m_meshFolder / (spec.identifier + ".device");
        // Passing an error code keeps the check from throwing on file system errors; they make it
        // return false and count as a missing file.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            throw DeviceAsset::LoadError::missing();
        const auto bytes = readRegularFile(path);
        if (!bytes)
            throw std::runtime_error("The file \u201C" + path.filename().string() + "\u201D couldn\u2019t be read.");
        parts = DeviceAsset::parse(*bytes);
    } catch (const std::exception& error) {
        throw RenderError::deviceAssetUnavailable(spec.identifier, error.what());
    }

    DeviceMeshes uploaded;
    // Going through the slots rather than the parsed map fixes the order and skips slots the file
    // does not fill. Upload errors leave this method as they are, before anything is cached.
    for (DeviceMaterialSlot slot : allCases<DeviceMaterialSlot>()) {
        const auto part = parts.find(slot);
        if (part != parts.end() && !part->second.indices.empty())
            uploaded.emplace_back(slot, GPUMesh(*m_device, part->second, std::string(toString(slot))));
    }
    // An unordered_map keeps references to its elements valid while it grows, and no entry is
    // erased here, so the returned reference lasts as long as this object.
    return m_deviceMeshes.emplace(spec, std::move(uploaded)).first->second;
}

MeshData RenderResources::backdropMesh()
{
    struct ProfilePoint {
        float y, z, normalY, normalZ;
    };
    constexpr float pi = 3.1415925f;
    std::vector<ProfilePoint> profile;
    profile.push_back({ -1.7f, 10.0f, 1.0f, 0.0f });
    // A quarter circle of radius 1.1 around y = -0.6, z = 0 joins floor and wall. At i = 0 it
    // gives y = -1.7, z = 0 with the normal pointing up; at i = 32, y = -0.6, z = -1.1 with the
    // normal pointing forward. The ends thus meet the flat parts without a crease.
    for (int i = 0; i <= 32; ++i) {
        const float theta = float(i) / 32.0f * pi / 2.0f;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        profile.push_back({ -1.1f * c - 0.6f, -1.1f * s, c, s });
    }
    profile.push_back({ 8.0f, -1.1f, 0.0f, 1.0f });

    MeshData mesh;
    const float last = float(profile.size() - 1);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        const float v = float(i) / last;
        for (float x : { -12.0f, 12.0f }) {
            MeshVertex vertex;
            vertex.position = { x, p.y, p.z };
            vertex.normal = { 0.0f, p.normalY, p.normalZ };
            vertex.uv = { x < 0 ? 0.0f : 1.0f, v };
            vertex.occlusion = 1;
            mesh.vertices.push_back(vertex);
        }
    }
    // Profile point j owns vertices 2j (left) and 2j + 1 (right). For j = 0 the triangles are 0,
    // 1, 3 and 0, 3, 2, counter-clockwise seen from the side the normals face.
    for (std::uint32_t j = 0; j + 1 < profile.size(); ++j)
        mesh.indices.insert(mesh.indices.end(), { 2 * j, 2 * j + 1, 2 * j + 3, 2 * j, 2 * j + 3, 2 * j + 2 });
    return mesh;
}

} // namespace tolvo
