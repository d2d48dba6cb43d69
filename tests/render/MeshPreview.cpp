#include "MeshPreview.h"

#include "model/StudioCamera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tolvo::test {

namespace {

glm::vec3 slotColor(DeviceMaterialSlot slot, glm::vec2 uv, const DeviceSpec& spec)
{
    if (slot == DeviceMaterialSlot::screen) {
        const bool grid = std::fmod(uv.x * 8, 1.0f) < 0.04f || std::fmod(uv.y * 16, 1.0f) < 0.04f;
        return grid ? glm::vec3(1) : glm::vec3(uv.x, uv.y, 0.35f);
    }
    const SlotMaterial m = material(slot, appearance(spec.finishes.front()), spec.surface);
    if (slot == DeviceMaterialSlot::frontGlass || slot == DeviceMaterialSlot::bezel)
        return m.color + 0.05f;
    return m.color;
}

} // namespace

MeshPreview renderPreview(const std::map<DeviceMaterialSlot, MeshData>& parts, const DeviceSpec& spec,
                          const DeviceTransform& transform, int width, int height)
{
    const StudioCamera camera;
    const glm::mat4 model = deviceModelMatrix(transform, spec);
    const glm::mat4 pvm = camera.projection(float(width) / float(height)) * camera.view() * model;
    const glm::mat3 normalMatrix = glm::mat3(model);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.6f, 1.0f));
    const glm::vec3 viewDir = glm::normalize(camera.eye);

    MeshPreview preview;
    preview.image = QImage(width, height, QImage::Format_RGB32);
    preview.image.fill(QColor(236, 236, 240));
    std::vector<float> depth(std::size_t(width) * height, std::numeric_limits<float>::infinity());
    double minX = width, minY = height, maxX = -1, maxY = -1;

    for (const auto& [slot, mesh] : parts) {
        if (slot == DeviceMaterialSlot::coverGlass)
            continue;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const MeshVertex* v[3];
            glm::vec3 s[3];
            float inverseW[3];
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                v[k] = &mesh.vertices[mesh.indices[t + k]];
                const glm::vec4 clip = pvm * glm::vec4(v[k]->position, 1);
                if (clip.w <= 0.001f) {
                    visible = false;
                    break;
                }
                s[k] = { (clip.x / clip.w + 1) * 0.5f * width, (1 - clip.y / clip.w) * 0.5f * height, clip.z / clip.w };
                inverseW[k] = 1 / clip.w;
            }
            if (!visible)
                continue;
            // Counter-clockwise on screen (y down) means front-facing.
            const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            if (area >= 0)
                continue;
            const int x0 = std::max(0, int(std::floor(std::min({ s[0].x, s[1].x, s[2].x }))));
            const int x1 = std::min(width - 1, int(std::ceil(std::max({ s[0].x, s[1].x, s[2].x }))));
            const int y0 = std::max(0, int(std::floor(std::min({ s[0].y, s[1].y, s[2].y }))));
            const int y1 = std::min(height - 1, int(std::ceil(std::max({ s[0].y, s[1].y, s[2].y }))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float b0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                    const float b1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                    const float b2 = 1 - b0 - b1;
                    if (b0 < 0 || b1 < 0 || b2 < 0)
                        continue;
                    const float z = b0 * s[0].z + b1 * s[1].z + b2 * s[2].z;
                    // Attributes are interpolated perspective-correctly, as the GPU does.
                    const float q = b0 * inverseW[0] + b1 * inverseW[1] + b2 * inverseW[2];
                    const float w0 = b0 * inverseW[0] / q, w1 = b1 * inverseW[1] / q, w2 = b2 * inverseW[2] / q;
                    float& stored = depth[std::size_t(y) * width + x];
                    if (z >= stored)
                        continue;
                    stored = z;
                    const glm::vec3 n = glm::normalize(normalMatrix * (w0 * v[0]->normal + w1 * v[1]->normal + w2 * v[2]->normal));
                    const glm::vec2 uv = w0 * v[0]->uv + w1 * v[1]->uv + w2 * v[2]->uv;
                    const float occlusion = w0 * v[0]->occlusion + w1 * v[1]->occlusion + w2 * v[2]->occlusion;
                    const SlotMaterial m = material(slot, appearance(spec.finishes.front()), spec.surface);
                    const float diffuse = std::max(0.0f, glm::dot(n, light));
                    const float specular = std::pow(std::max(0.0f, glm::dot(n, glm::normalize(light + viewDir))), 2 + 60 * (1 - m.roughness));
                    glm::vec3 c = slot == DeviceMaterialSlot::screen
                        ? slotColor(slot, uv, spec)
                        : slotColor(slot, uv, spec) * (0.35f + 0.65f * diffuse) * occlusion + glm::vec3(0.5f * specular * (0.3f + m.metallic));
                    c = glm::clamp(c, 0.0f, 1.0f);
                    preview.image.setPixel(x, y, qRgb(int(c.r * 255), int(c.g * 255), int(c.b * 255)));
                    minX = std::min<double>(minX, x);
                    minY = std::min<double>(minY, y);
                    maxX = std::max<double>(maxX, x + 1);
                    maxY = std::max<double>(maxY, y + 1);
                }
            }
        }
    }
    if (maxX >= 0)
        preview.silhouette = Rect::fromEdges(minX, minY, maxX, maxY);
    return preview;
}

} // namespace tolvo::test
