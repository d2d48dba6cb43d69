#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tolvo {

// One vertex of a device mesh. The in-memory layout is the GPU vertex layout: a 48-byte
// stride with position at 0, normal at 16, uv at 32 and occlusion at 40.
struct MeshVertex {
    alignas(16) glm::vec3 position { 0.0f };
    alignas(16) glm::vec3 normal { 0.0f };
    alignas(16) glm::vec2 uv { 0.0f };
    float occlusion = 0;

    friend bool operator==(const MeshVertex&, const MeshVertex&) = default;
};

static_assert(sizeof(MeshVertex) == 48);
static_assert(offsetof(MeshVertex, normal) == 16);
static_assert(offsetof(MeshVertex, uv) == 32);
static_assert(offsetof(MeshVertex, occlusion) == 40);

// Triangles: every three indices form one, and every index is below the vertex count.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Appends geometry placed by `transform`: normals go through its inverse transpose and are
    // normalised, and the new indices are offset past the vertices already held.
    void append(const std::vector<MeshVertex>& newVertices, const std::vector<std::uint32_t>& newIndices,
                const glm::mat4& transform);

    bool isEmpty() const { return vertices.empty() && indices.empty(); }
    friend bool operator==(const MeshData&, const MeshData&) = default;
};

} // namespace tolvo
