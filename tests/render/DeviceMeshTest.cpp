#include "MeshPreview.h"
#include "support/TestSupport.h"

#include "model/DeviceProjection.h"
#include "platform/resources/Resources.h"
#include "render/DeviceAsset.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <QPainter>

#include <fstream>
#include <iterator>
#include <set>

using namespace tolvo;

namespace {

std::map<DeviceMaterialSlot, MeshData> loadMesh(const DeviceSpec& spec)
{
    const auto path = resourceDirectory() / "devices" / (spec.identifier + ".device");
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DeviceAsset::parse(bytes);
}

std::set<DeviceMaterialSlot> expectedSlots(const DeviceSpec& spec)
{
    constexpr auto everySlot = allCases<DeviceMaterialSlot>();
    std::set<DeviceMaterialSlot> wanted(everySlot.begin(), everySlot.end());
    if (spec.family() != DeviceSpec::Family::iPhone) {
        wanted.erase(DeviceMaterialSlot::cameraControl);
        wanted.erase(DeviceMaterialSlot::screw);
    }
    if (spec.family() == DeviceSpec::Family::iPad)
        wanted.erase(DeviceMaterialSlot::antennaBand);
    return wanted;
}

} // namespace

TEST(DeviceMeshes, EveryCatalogModelHasAWellFormedMeshWithinItsBox)
{
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        SCOPED_TRACE(spec.identifier);
        const auto parts = loadMesh(spec);

        std::set<DeviceMaterialSlot> used;
        std::size_t triangles = 0;
        for (const auto& [slot, mesh] : parts) {
            if (!mesh.indices.empty())
                used.insert(slot);
            triangles += mesh.indices.size() / 3;
            EXPECT_EQ(mesh.indices.size() % 3, 0u);
            // Corners run counter-clockwise around the outward normals: the renderer culls
            // the side facing away.
            std::size_t windingAgainstNormals = 0;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                const MeshVertex& a = mesh.vertices[mesh.indices[i]];
                const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
                const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
                const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(facing, a.normal + b.normal + c.normal) <= 0)
                    ++windingAgainstNormals;
            }
            EXPECT_EQ(windingAgainstNormals, 0u) << toString(slot);
        }
        EXPECT_EQ(used, expectedSlots(spec));
        EXPECT_LT(triangles, 200000u);

        const glm::vec3 bound(spec.widthMM * 0.005f, spec.heightMM * 0.005f, spec.depthMM * 0.005f + spec.cameraRiseMM * 0.01f);
        glm::vec3 low(1e9f), high(-1e9f);
        for (const auto& [slot, mesh] : parts) {
            for (const MeshVertex& v : mesh.vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << toString(slot);
                ASSERT_GE(v.occlusion, 0.0f);
                ASSERT_LE(v.occlusion, 1.0f);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(high[axis], bound[axis]) << "axis " << axis;
            EXPECT_GE(low[axis], -bound[axis]) << "axis " << axis;
            // The body fills its box: no model is drawn noticeably smaller than its catalog size.
            if (axis < 2) {
                EXPECT_GT(high[axis] - low[axis], 1.98f * bound[axis]) << "axis " << axis;
            }
        }

        // The screen's texture runs over the visible screen, v downward.
        const MeshData& screen = parts.at(DeviceMaterialSlot::screen);
        glm::vec2 uvLow(1e9f), uvHigh(-1e9f);
        for (const MeshVertex& v : screen.vertices) {
            uvLow = glm::min(uvLow, v.uv);
            uvHigh = glm::max(uvHigh, v.uv);
            EXPECT_NEAR(v.uv.x, v.position.x / (spec.screenWidthMM * 0.01f) + 0.5f, 1e-4f);
            EXPECT_NEAR(v.uv.y, 0.5f - v.position.y / (spec.screenHeightMM * 0.01f), 1e-4f);
        }
        EXPECT_NEAR(uvLow.x, 0, 1e-4f);
        EXPECT_NEAR(uvLow.y, 0, 1e-4f);
        EXPECT_NEAR(uvHigh.x, 1, 1e-4f);
        EXPECT_NEAR(uvHigh.y, 1, 1e-4f);
    }
}

// Draws every model from the front, the back and two angles into the test output folder (to be
// looked at), and checks that the front view fills the frame that the studio camera projects.
TEST(DeviceMeshes, PreviewsMatchTheProjectedFrame)
{
    constexpr int width = 360, height = 640;
    const DeviceTransform views[] = {
        {},
        { {}, { 0, 180, 0 } },
        { {}, { 12, -35, 0 } },
        { {}, { -15, 145, 0 } },
        { {}, { 0, 90, 0 } },
    };
    for (const DeviceSpec& spec : DeviceSpec::all()) {
        SCOPED_TRACE(spec.identifier);
        const auto parts = loadMesh(spec);
        QImage sheet(width * int(std::size(views)), height, QImage::Format_RGB32);
        QPainter painter(&sheet);
        for (std::size_t i = 0; i < std::size(views); ++i) {
            const test::MeshPreview preview = test::renderPreview(parts, spec, views[i], width, height);
            painter.drawImage(int(i) * width, 0, preview.image);
            if (i == 0) {
                const Rect frame = projectedDeviceFrame(views[i], spec, StudioCamera(), width, height);
                ASSERT_FALSE(preview.silhouette.isNull());
                EXPECT_NEAR(preview.silhouette.midX(), frame.midX(), 2);
                EXPECT_NEAR(preview.silhouette.midY(), frame.midY(), 2);
                // The box is deeper than the front face, so its projection is a little larger.
                EXPECT_LE(preview.silhouette.width(), frame.width() + 1);
                EXPECT_GT(preview.silhouette.width(), frame.width() * 0.9);
            }
        }
        painter.end();
        sheet.save(QString::fromStdString((test::outputDirectory("render") / ("device-" + spec.identifier + ".png")).string()));
    }
}
