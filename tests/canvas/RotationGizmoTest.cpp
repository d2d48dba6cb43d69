#include "canvas/RotationGizmo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;

namespace {

constexpr qreal diameter = 160;
constexpr auto pitch = RotationAxis::pitch;
constexpr auto yaw = RotationAxis::yaw;
constexpr auto roll = RotationAxis::roll;

void expectPoint(QPointF actual, QPointF expected, qreal tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace

TEST(RotationGizmo, RingStylesFollowTheEmphasizedAxis)
{
    using Style = RotationGizmo::RingStyle;
    struct Case {
        std::optional<RotationAxis> selected, hovered;
        Style pitchStyle;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt, { 2, 0.9, false } },
        { pitch, std::nullopt, { 3.5, 1.0, true } },
        { std::nullopt, pitch, { 3.5, 1.0, true } },
        { yaw, std::nullopt, { 1.5, 0.25, false } },
        { std::nullopt, roll, { 1.5, 0.6, false } },
        // A selection outranks the hover.
        { yaw, pitch, { 1.5, 0.25, false } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotationGizmo::ringStyle(pitch, c.selected, c.hovered), c.pitchStyle);

    using Order = std::array<RotationAxis, 3>;
    EXPECT_EQ(RotationGizmo::paintOrder(std::nullopt), (Order { roll, yaw, pitch }));
    EXPECT_EQ(RotationGizmo::paintOrder(pitch), (Order { roll, yaw, pitch }));
    EXPECT_EQ(RotationGizmo::paintOrder(yaw), (Order { roll, pitch, yaw }));
    EXPECT_EQ(RotationGizmo::paintOrder(roll), (Order { yaw, pitch, roll }));
}

TEST(RotationGizmo, ArrowWrapsAroundTheRingsFirstPoint)
{
    // The unturned yaw ring faces the viewer at its first point, so its arrow runs 66…71, 0…6.
    const auto rings = RotationGizmo::viewRings({ 0, 0, 0 });
    const auto& ring = rings[axisIndex(yaw)];
    const auto arrow = RotationGizmo::arrowPoints(ring, diameter);
    ASSERT_EQ(arrow.size(), 13u);
    expectPoint(arrow[0], RotationGizmo::screenPoint(ring[66], diameter));
    expectPoint(arrow[6], RotationGizmo::screenPoint(ring[0], diameter));
    expectPoint(arrow[12], RotationGizmo::screenPoint(ring[6], diameter));
}

TEST(RotationGizmo, ShapesLiftThePenAndEndInOpenArrowheads)
{
    const std::optional<QPointF> points[] = { QPointF(0, 0), QPointF(1, 0), std::nullopt, QPointF(3, 0), QPointF(4, 0) };
    const QPainterPath line = RotationGizmo::polylinePath(points);
    ASSERT_EQ(line.elementCount(), 4);
    EXPECT_TRUE(line.elementAt(2).isMoveTo());

    EXPECT_TRUE(RotationGizmo::curvedArrowPath(std::vector<QPointF> { QPointF(1, 1) }).isEmpty());
    const QPainterPath arrow = RotationGizmo::curvedArrowPath(std::vector<QPointF> { QPointF(0, 0), QPointF(10, 0) });
    // The line, then two barbs at each end: 7 points back and 4.2 to each side.
    ASSERT_EQ(arrow.elementCount(), 10);
    expectPoint(arrow.elementAt(2), QPointF(10, 0));
    expectPoint(arrow.elementAt(3), QPointF(3, -4.2));
    expectPoint(arrow.elementAt(5), QPointF(3, 4.2));
    expectPoint(arrow.elementAt(7), QPointF(7, 4.2));
}

TEST(RotationGizmo, EdgeOnRingIsAStraightLineWithADashedBackHalf)
{
    // Unturned, the yaw ring lies in the plane of sight: a horizontal line through the centre.
    const auto rings = RotationGizmo::viewRings({ 0, 0, 0 });
    const auto paths = RotationGizmo::ringPaths(rings[axisIndex(yaw)], -0.35f, diameter);
    EXPECT_NEAR(paths.front.boundingRect().height(), 0, 1e-3);
    EXPECT_NEAR(paths.front.boundingRect().width(), 0.8 * diameter, 1e-3);
    EXPECT_FALSE(paths.back.isEmpty());
    // The face-on roll ring is all in front.
    EXPECT_TRUE(RotationGizmo::ringPaths(rings[axisIndex(roll)], -0.35f, diameter).back.isEmpty());
}

TEST(RotationGizmo, GrabsDialFaceOnRingsAndRunAlongTheOthers)
{
    const qreal R = diameter / 2;
    const auto dial = RotationGizmo::makeGrab(roll, QPointF(R + 50, R), { 0, 0, 0 }, diameter);
    ASSERT_TRUE(std::holds_alternative<RotationGizmo::Dial>(dial.mode));
    EXPECT_EQ(std::get<RotationGizmo::Dial>(dial.mode).sign, 1.0f);
    EXPECT_NEAR(std::get<RotationGizmo::Dial>(dial.mode).startAngle, 0, 1e-12);
    // Clockwise on screen (y down) lowers roll.
    const glm::vec3 dialled = RotationGizmo::applyGrab(dial, QPointF(-50, 50), QPointF(R, R + 50), diameter);
    EXPECT_NEAR(dialled.z, -90, 1e-3);

    // The pitch ring at its front (the centre, seen edge-on) runs straight down the screen.
    const auto tangent = RotationGizmo::makeGrab(pitch, QPointF(R, R), { 0, 0, 0 }, diameter);
    ASSERT_TRUE(std::holds_alternative<RotationGizmo::Tangent>(tangent.mode));
    const QPointF direction = std::get<RotationGizmo::Tangent>(tangent.mode).direction;
    expectPoint(direction, QPointF(0, 1), 1e-6);
    EXPECT_NEAR(RotationGizmo::applyGrab(tangent, QPointF(0, 40), QPointF(R, R + 40), diameter).x, 30, 1e-3);

    // Without an axis: an orbit, 40 points to the right turn yaw by 30 degrees.
    const auto orbit = RotationGizmo::makeGrab(std::nullopt, QPointF(R, R), { 10, 0, 5 }, diameter);
    ASSERT_TRUE(std::holds_alternative<RotationGizmo::Orbit>(orbit.mode));
    const glm::vec3 orbited = RotationGizmo::applyGrab(orbit, QPointF(40, 0), QPointF(R + 40, R), diameter);
    EXPECT_NEAR(orbited.y, 30, 1e-4);
    EXPECT_EQ(orbited.x, 10);
    EXPECT_EQ(orbited.z, 5);
    // Always from the start: the same translation gives the same rotation again.
    EXPECT_EQ(RotationGizmo::applyGrab(orbit, QPointF(40, 0), QPointF(R + 40, R), diameter), orbited);

    // A ring seen from behind dials the other way.
    const auto behind = RotationGizmo::makeGrab(roll, QPointF(R + 50, R), { 0, 180, 0 }, diameter);
    EXPECT_EQ(std::get<RotationGizmo::Dial>(behind.mode).sign, -1.0f);
}

TEST(RotationGizmo, TextsRoundAndWrap)
{
    EXPECT_EQ(RotationGizmo::angleText(-0.5f), QStringLiteral("-1°"));
    EXPECT_EQ(RotationGizmo::angleText(0.4f), QStringLiteral("0°"));
    EXPECT_EQ(RotationGizmo::angleText(-0.4f), QStringLiteral("0°"));
    EXPECT_EQ(RotationGizmo::angleText(179.6f), QStringLiteral("180°"));
    EXPECT_EQ(RotationGizmo::accessibilityValue({ 12.9f, -45.7f, 0.2f }), QStringLiteral("Yaw -45 degrees, pitch 12 degrees, roll 0 degrees"));
    EXPECT_EQ(RotationGizmo::adjustedRotation({ 0, 178, 0 }, std::nullopt, 1), glm::vec3(0, -177, 0));
    EXPECT_EQ(RotationGizmo::adjustedRotation({ 3, 178, 0 }, pitch, -1), glm::vec3(-2, 178, 0));
    EXPECT_EQ(RotationGizmo::adjustedRotation({ 3, 178, -178 }, roll, -1), glm::vec3(3, 178, 177));
}
