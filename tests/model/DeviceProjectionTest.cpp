#include "model/DeviceProjection.h"
#include "model/LightSetup.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace tolvo;

namespace {

const DeviceSpec& phone() { return DeviceSpec::all()[0]; }

} // namespace

TEST(DeviceProjection, DeviceAtTheOriginIsCentredInTheScene)
{
    const StudioCamera camera;
    const DeviceTransform origin;
    const Point center = projectedDeviceCenter(origin, camera, 1320, 2868);
    // The camera looks straight at the origin.
    EXPECT_NEAR(center.x, 660, 1e-3);
    EXPECT_NEAR(center.y, 1434, 1e-3);

    const Rect frame = projectedDeviceFrame(origin, phone(), camera, 1320, 2868);
    ASSERT_FALSE(frame.isNull());
    EXPECT_NEAR(frame.midX(), center.x, 1e-3);
    EXPECT_NEAR(frame.midY(), center.y, 2);
    // A 164 mm phone fills a good part of the scene's height but not all of it.
    EXPECT_GT(frame.height(), 2868 * 0.5);
    EXPECT_LT(frame.height(), 2868);
    EXPECT_GT(frame.width(), 0);
}

TEST(DeviceProjection, FrameFollowsThePositionAndTheTurn)
{
    const StudioCamera camera;
    const DeviceTransform origin;
    const Rect atOrigin = projectedDeviceFrame(origin, phone(), camera, 1320, 2868);

    DeviceTransform moved = origin;
    moved.translate({ 0.5f, -0.3f, 0 });
    const Rect frame = projectedDeviceFrame(moved, phone(), camera, 1320, 2868);
    const Point center = projectedDeviceCenter(moved, camera, 1320, 2868);
    EXPECT_GT(frame.midX(), atOrigin.midX());
    EXPECT_GT(frame.midY(), atOrigin.midY());
    // Off the axis, perspective shifts the box's bounds a little against the projected centre.
    EXPECT_NEAR(frame.midX(), center.x, 0.01 * frame.width());
    EXPECT_NEAR(frame.midY(), center.y, 0.01 * frame.height());

    DeviceTransform turned = origin;
    turned.rotate({ 0, 0, 90 });
    const Rect sideways = projectedDeviceFrame(turned, phone(), camera, 1320, 2868);
    EXPECT_GT(sideways.width(), atOrigin.width() * 1.5);
    EXPECT_NEAR(unrotatedDeviceWidth(turned, phone(), camera, 1320, 2868), atOrigin.width(), 1e-9);
}

TEST(DeviceProjection, DeviceBehindTheCameraHasNoFrame)
{
    const StudioCamera camera;
    const DeviceTransform behind { { 0, 0, 20 }, {} };
    EXPECT_TRUE(projectedDeviceFrame(behind, phone(), camera, 1320, 2868).isNull());
    EXPECT_EQ(projectedDeviceCenter(behind, camera, 1320, 2868), (Point { 0, 0 }));
    // The optional form tells "nowhere" apart from the scene's corner.
    EXPECT_FALSE(projectedDeviceCenterInFront(behind, camera, 1320, 2868));
    EXPECT_FALSE(projectedDeviceCenterInFront(DeviceTransform { camera.eye, {} }, camera, 1320, 2868));
    const auto front = projectedDeviceCenterInFront(DeviceTransform {}, camera, 1320, 2868);
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->x, 660, 1e-3);
}

TEST(DeviceProjection, ZeroHeightCountsAsOneForTheAspectAndTextFramesSitOnTheirCentre)
{
    const StudioCamera camera;
    const Rect flat = projectedDeviceFrame(DeviceTransform {}, phone(), camera, 100, 0);
    const Rect one = projectedDeviceFrame(DeviceTransform {}, phone(), camera, 100, 1);
    EXPECT_DOUBLE_EQ(flat.minX(), one.minX());
    EXPECT_DOUBLE_EQ(flat.height(), 0);

    TextContent content;
    content.width = 1100;
    content.height = 280;
    EXPECT_EQ(textLayerFrame({ 660, 300 }, content), Rect(110, 160, 1100, 280));
    const auto n = normalizedRect(Rect(110, 160, 1100, 280), 1320, 2868);
    EXPECT_FLOAT_EQ(n[0], 110.0f / 1320);
    EXPECT_FLOAT_EQ(n[3], 440.0f / 2868);
}

TEST(StudioCamera, ProjectionMapsNearAndFarOntoZeroAndOne)
{
    const StudioCamera camera;
    const glm::mat4 p = camera.projection(1);
    const glm::vec4 nearPoint = p * glm::vec4(0, 0, -camera.near, 1);
    const glm::vec4 farPoint = p * glm::vec4(0, 0, -camera.far, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0, 1e-6);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-6);

    const glm::vec4 eyeInView = camera.view() * glm::vec4(camera.eye, 1);
    EXPECT_NEAR(glm::length(glm::vec3(eyeInView)), 0, 1e-6);
}

TEST(LightSetup, CaseNamesRigsAndShadowLight)
{
    EXPECT_EQ(enumFromString<LightSetup>("daylight"), LightSetup::daylight);
    EXPECT_EQ(enumFromString<LightSetup>("Daylight"), std::nullopt);
    EXPECT_EQ(coding::decodeDocument<LightSetup>(R"("daylight")"), LightSetup::daylight);
    EXPECT_THROW(coding::decodeDocument<LightSetup>(R"("Daylight")"), coding::DecodingError);
    EXPECT_EQ(coding::encode(LightSetup::spotlight), "spotlight");
    EXPECT_EQ(title(LightSetup::spotlight), "Spotlight");
    EXPECT_EQ(summary(LightSetup::softbox), "Even, clean studio light with soft shadows.");
    for (LightSetup setup : allCases<LightSetup>()) {
        EXPECT_EQ(enumFromString<LightSetup>(toString(setup)), setup);
        EXPECT_NEAR(glm::length(rig(setup).keyDirection), 1, 1e-6);
    }
    EXPECT_EQ(rig(LightSetup::spotlight).shadowSoftness, 0.045f);

    // The shadow view puts the studio centre in the middle of the map, within its depth range.
    const ShadowLight light = ShadowLight::forSetup(LightSetup::daylight);
    EXPECT_EQ(light.direction, rig(LightSetup::daylight).keyDirection);
    const glm::vec4 c = light.viewProjection() * glm::vec4(light.center, 1);
    EXPECT_NEAR(c.x, 0, 1e-5);
    EXPECT_NEAR(c.y, 0, 1e-5);
    EXPECT_GT(c.z, 0);
    EXPECT_LT(c.z, 1);
}
