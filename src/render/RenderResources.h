#pragma once

#include "model/DeviceMaterialSlot.h"
#include "model/DeviceSpec.h"
#include "platform/gpu/Device.h"
#include "render/GPUMesh.h"
#include "render/MeshData.h"
#include "render/RenderPipelines.h"
#include "render/ScreenTextureCache.h"

#include <filesystem>
#include <memory>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tolvo {

// What every renderer on one graphics device shares and what is expensive to make: the
// pipelines, the studio backdrop, the screenshot textures and the device meshes, each loaded
// from its mesh file the first time the model is drawn and kept for the rest of the run.
// Used only on the thread that made it, with that thread's device.
class RenderResources {
public:
    using DeviceMeshes = std::vector<std::pair<DeviceMaterialSlot, GPUMesh>>;

    // The calling thread's held instance when it was made for this device (same registry id);
    // otherwise a new one, which replaces the thread's held one once it is built. Throws RenderError, keeping the held one.
    static std::shared_ptr<RenderResources> shared(const std::shared_ptr<gpu::Device>& device);

    // Throws the first RenderError of: pipelines, backdrop, screen-texture cache. Mesh files are
    // looked up in `meshFolder` as "<identifier>.device".
    explicit RenderResources(std::shared_ptr<gpu::Device> device);
    RenderResources(std::shared_ptr<gpu::Device> device, std::filesystem::path meshFolder);
    ~RenderResources();
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    const std::shared_ptr<gpu::Device>& device() const { return m_device; }
    const RenderPipelines& pipelines() const { return *m_pipelines; }
    const GPUMesh& backdrop() const { return *m_backdrop; }
    ScreenTextureCache& screenTextures() { return *m_screenTextures; }

    // The uploaded parts of a model in slot order, parts without indices left out. A model
    // that fails to load throws RenderError::deviceAssetUnavailable and is tried again next time.
    const DeviceMeshes& meshes(const DeviceSpec& spec);

    // The studio backdrop: a floor that sweeps up into a back wall, 70 vertices, 204 indices.
    static MeshData backdropMesh();

private:
    std::shared_ptr<gpu::Device> m_device;
    std::filesystem::path m_meshFolder;
    std::unordered_map<DeviceSpec, DeviceMeshes> m_deviceMeshes;
    std::unique_ptr<RenderPipelines> m_pipelines;
    std::unique_ptr<GPUMesh> m_backdrop;
    std::unique_ptr<ScreenTextureCache> m_screenTextures;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace tolvo
