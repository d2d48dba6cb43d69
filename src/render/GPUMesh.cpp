#include "render/GPUMesh.h"

#include "platform/gpu/RenderError.h"

#include <glm/common.hpp>

#include <limits>

namespace tolvo {

GPUMesh::GPUMesh(gpu::Device& device, const MeshData& mesh, const std::string& label)
{
    if (mesh.indices.empty())
        throw RenderError::bufferAllocationFailed(label);
    vertexBuffer = device.makeBuffer(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
    indexBuffer = device.makeBuffer(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
    if (!vertexBuffer || !indexBuffer)
        throw RenderError::bufferAllocationFailed(label);
    vertexBuffer->setLabel(label + " vertices");
    indexBuffer->setLabel(label + " indices");
    indexCount = mesh.indices.size();
    glm::vec3 lowest(std::numeric_limits<float>::max());
    glm::vec3 highest(std::numeric_limits<float>::lowest());
    for (const MeshVertex& vertex : mesh.vertices) {
        lowest = glm::min(lowest, vertex.position);
        highest = glm::max(highest, vertex.position);
    }
    if (!mesh.vertices.empty()) {
        low = lowest;
        high = highest;
        centre = (low + high) * 0.5f;
    }
}

gpu::VertexDescriptor meshVertexDescriptor()
{
    return {
        {
            { gpu::VertexFormat::float3, offsetof(MeshVertex, position) },
            { gpu::VertexFormat::float3, offsetof(MeshVertex, normal) },
            { gpu::VertexFormat::float2, offsetof(MeshVertex, uv) },
            { gpu::VertexFormat::float1, offsetof(MeshVertex, occlusion) },
        },
        sizeof(MeshVertex),
    };
}

} // namespace tolvo
