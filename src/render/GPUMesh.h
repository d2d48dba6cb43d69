#pragma once

#include "platform/gpu/Buffer.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/RenderPipelineState.h"
#include "render/MeshData.h"

#include <cstddef>
#include <memory>
#include <string>

namespace tolvo {

// A mesh in GPU memory: `MeshVertex` values at a 48-byte stride and 32-bit indices, drawn as
// indexed triangles.
struct GPUMesh {
    std::shared_ptr<gpu::Buffer> vertexBuffer;
    std::shared_ptr<gpu::Buffer> indexBuffer;
    std::size_t indexCount = 0;
    // The vertices' bounding box, and its middle, where the mesh is.
    glm::vec3 low { 0.0f };
    glm::vec3 high { 0.0f };
    glm::vec3 centre { 0.0f };

    // Uploads the mesh with buffers labelled label + " vertices" and label + " indices". Throws
    // RenderError::bufferAllocationFailed with the label for a mesh without indices or when the
    // device cannot make a buffer.
    GPUMesh(gpu::Device& device, const MeshData& mesh, const std::string& label);
};

// The layout of `MeshVertex` for pipelines that draw meshes: position, normal, uv and
// occlusion at shader locations 0 to 3.
gpu::VertexDescriptor meshVertexDescriptor();

} // namespace tolvo
