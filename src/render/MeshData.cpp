#include "render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace tolvo {

void MeshData::append(const std::vector<MeshVertex>& newVertices, const std::vector<std::uint32_t>& newIndices,
                      const glm::mat4& transform)
{
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto offset = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + newVertices.size());
    for (const MeshVertex& v : newVertices) {
        MeshVertex placed = v;
        placed.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        placed.normal = glm::normalize(normalMatrix * v.normal);
        vertices.push_back(placed);
    }
    indices.reserve(indices.size() + newIndices.size());
    for (std::uint32_t index : newIndices)
        indices.push_back(index + offset);
}

} // namespace tolvo
