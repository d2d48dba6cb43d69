#include "model/DeviceTransform.h"
#include "model/RotationMath.h"
#include "model/SphereGuideLines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;

namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(RotationMath, RingsStartOnTheirAxisPlaneAndClose)
{
    const auto pitch = ringPoints(RotationAxis::pitch, 72);
    ASSERT_EQ(pitch.size(), 73u);
    expectNear(pitch[0], { 0, 1, 0 }, 0);
    expectNear(pitch[18], { 0, 0, 1 }, 1e-6f);
    expectNear(pitch[72], pitch[0], 1e-6f);
    expectNear(ringPoints(RotationAxis::roll, 72)[0], { 1, 0, 0 }, 0);
    expectNear(ringPoints(RotationAxis::yaw, 4)[1], { 1, 0, 0 }, 1e-6f);
    EXPECT_EQ(ringPoints(RotationAxis::yaw, 0).size(), 1u);
}

TEST(RotationMath, FrontMostPointIsNearestTheViewerAndEarliestOnTies)
{
    EXPECT_EQ(frontMostIndex({}), 0);
    const glm::vec3 one[] = { { 0, 0, -1 } };
    EXPECT_EQ(frontMostIndex(one), 0);
    const glm::vec3 tie[] = { { 0, 0, 1 }, { 1, 0, 1 } };
    EXPECT_EQ(frontMostIndex(tie), 0);
    // z counts fully and y by half: (0, 1, 0.6) scores 1.1 against 1.0 straight ahead.
    const glm::vec3 points[] = { { 0, 0, -1 }, { 0, 0, 1 }, { 0, 1, 0.6f }, { 0, -1, 1 } };
    EXPECT_EQ(frontMostIndex(points), 2);
}

TEST(RotationMath, WrapKeepsBothEnds)
{
    const std::pair<float, float> cases[] = {
        { 180, 180 }, { -180, -180 }, { 540, 180 }, { -540, -180 }, { 190, -170 }, { -190, 170 }, { 183, -177 }, { 0, 0 }, { 725, 5 },
    };
    for (const auto& [angle, expected] : cases)
        EXPECT_FLOAT_EQ(wrapDegrees(angle), expected) << angle;
}

TEST(RotationMath, OrbitTurnsFromTheStartByThreeQuartersOfADegreePerPoint)
{
    expectNear(orbitRotationDegrees({ 170, 0, 5 }, 0, 40, 120), { -160, 0, 5 }, 1e-4f);
    // 40 points to the right at d = 120 turn yaw by 30 degrees.
    expectNear(orbitRotationDegrees({ 0, 0, 0 }, 40, 0, 120), { 0, 30, 0 }, 1e-4f);
    // d below 1 counts as 1: 90 degrees per point.
    expectNear(orbitRotationDegrees({ 0, 0, 0 }, 1, 0, 0.5), { 0, 90, 0 }, 0);
    expectNear(orbitRotationDegrees({ 180, -180, 400 }, 0, 0, 120), { 180, -180, 400 }, 0);
}

TEST(RotationMath, TurningAboutALocalAxis)
{
    expectNear(rotateAboutLocalAxis(RotationAxis::yaw, { 0, 0, 0 }, 90), { 0, 90, 0 });
    expectNear(rotateAboutLocalAxis(RotationAxis::roll, { 0, 0, 0 }, 30), { 0, 0, 30 });
    expectNear(rotateAboutLocalAxis(RotationAxis::pitch, { 20, 30, 40 }, 0), { 20, 30, 40 });
    // A pitch beyond 90 is re-expressed: same orientation, pitch 60, yaw and roll turned by 180.
    const glm::vec3 reexpressed = rotateAboutLocalAxis(RotationAxis::pitch, { 120, 0, 0 }, 0);
    EXPECT_NEAR(reexpressed.x, 60, 1e-3);
    EXPECT_NEAR(std::abs(reexpressed.y), 180, 1e-3);
    EXPECT_NEAR(std::abs(reexpressed.z), 180, 1e-3);
    const glm::mat3 before = rotationMatrix({ 120, 0, 0 }), after = rotationMatrix(reexpressed);
    for (int c = 0; c < 3; ++c)
        expectNear(after[c], before[c], 1e-5f);
    // A whole turn more changes nothing.
    expectNear(rotateAboutLocalAxis(RotationAxis::roll, { 10, 20, 0 }, 360 + 25), rotateAboutLocalAxis(RotationAxis::roll, { 10, 20, 0 }, 25), 2e-3f);
    // About the device's own axis: a turned device keeps its pitch and yaw when it rolls.
    expectNear(rotateAboutLocalAxis(RotationAxis::roll, { 20, 30, 10 }, 15), { 20, 30, 25 }, 1e-3f);
}

TEST(RotationMath, RotationMatrixIsTheModelMatrixWithoutPosition)
{
    const glm::vec3 rotation { 33, -71, 152 };
    const glm::mat4 model = DeviceTransform { glm::vec3(0.0f), rotation }.modelMatrix();
    const glm::mat3 m = rotationMatrix(rotation);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(m[c][r], model[c][r]);
}

TEST(SphereGuideLines, LatitudesThenMeridiansOnTheUnitSphere)
{
    const auto& lines = sphereGuideLines();
    EXPECT_EQ(&lines, &sphereGuideLines());
    const float half = std::sqrt(0.5f);
    expectNear(lines[0][0], { 0, -half, half }, 1e-6f);
    expectNear(lines[1][16], { 1, 0, 0 }, 1e-6f);
    expectNear(lines[2][0], { 0, half, half }, 1e-6f);
    expectNear(lines[3][16], { 0, 1, 0 }, 1e-6f);
    expectNear(lines[4][0], { std::sqrt(3.0f) / 2, 0, 0.5f }, 1e-6f);
    expectNear(lines[5][32], { -std::sqrt(3.0f) / 2, 0, 0.5f }, 1e-6f);
    for (const auto& line : lines) {
        expectNear(line[64], line[0], 1e-5f);
        for (const glm::vec3& p : line)
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1, 1e-5);
    }
}

TEST(RotationMath, FrontDirectionFollowsTheDevicesFrontAxis)
{
    struct Case {
        glm::vec3 rotation;
        double x, y;
        bool isFront;
    };
    const Case cases[] = {
        { { 0, 0, 0 }, 0, 0, true },
        { { 0, 180, 0 }, 0, 0, false }, // turned away: the centre, but from behind
        { { 0, 90, 0 }, 1, 0, true }, // the front axis in the screen plane counts as front
        { { 90, 0, 0 }, 0, 1, true }, // pitched down: on screen, downwards
        { { -90, 0, 0 }, 0, -1, true },
        { { 0, 0, 75 }, 0, 0, true }, // roll never moves the front axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation.x << ", " << c.rotation.y << ", " << c.rotation.z);
        const FrontDirection front = isOnFrontHemisphere(c.rotation);
        EXPECT_NEAR(front.x, c.x, 1e-6);
        EXPECT_NEAR(front.y, c.y, 1e-6);
        EXPECT_EQ(front.isFront, c.isFront);
    }
}

TEST(RotationMath, RollFollowsTheSweptAngleClockwiseDown)
{
    const double pi = 3.141592653589793;
    const glm::vec3 start { 10, -20, 30 };
    // A quarter turn clockwise on screen (y down: the angle grows) lowers the roll by 90.
    expectNear(rollDegrees(start, 0, pi / 2), { 10, -20, -60 });
    // A whole turn either way comes back to the start.
    expectNear(rollDegrees(start, 0.3, 0.3 + 2 * pi), start);
    expectNear(rollDegrees(start, -1, -1 - 2 * pi), start);
    // The result is wrapped: 170 + 20 gives −170.
    expectNear(rollDegrees({ 0, 0, 170 }, 0, -20 * pi / 180), { 0, 0, -170 });
}

TEST(RotationMath, DefaultPlacementIsTheNewSceneDevice)
{
    const DeviceTransform placement = DeviceTransform::defaultPlacement();
    EXPECT_EQ(placement.position, glm::vec3(0));
    EXPECT_EQ(placement.rotationDegrees, glm::vec3(-6, -22, 0));
}
