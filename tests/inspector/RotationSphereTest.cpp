#include "InspectorFixture.h"
#include "inspector/RotationSphere.h"
#include "inspector/RotationSphereGeometry.h"
#include "model/RotationMath.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tolvo;
using namespace tolvo::test;

namespace {

using Region = RotationSphereGeometry::Region;

void expectPoint(QPointF actual, QPointF expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

void expectAngles(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Presses, moves through `points` and releases on the sphere's window, as a user's pointer would.
void dragSphere(RotationSphere& sphere, QPoint from, const std::vector<QPoint>& through, bool release = true)
{
    QWindow* window = sphere.window()->windowHandle();
    const auto inWindow = [&](QPoint p) { return sphere.mapTo(sphere.window(), p); };
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
    for (QPoint p : through)
        QTest::mouseMove(window, inWindow(p));
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(through.empty() ? from : through.back()));
}

// A sphere alone, writing into `rotation` as the section's binding does.
struct LoneSphere {
    explicit LoneSphere(double diameter, glm::vec3 start)
        : sphere(new RotationSphere(diameter)), shown(sphere, int(diameter) + 20), rotation(start)
    {
        sphere->setRotation(start);
        sphere->onChange = [this](glm::vec3 r) {
            rotation = r;
            ++writes;
        };
    }
    QPoint centre() const { return QPoint(sphere->width() / 2, sphere->height() / 2); }

    RotationSphere* sphere;
    ShownWidget shown;
    glm::vec3 rotation;
    int writes = 0;
};

} // namespace

TEST(RotationSphereGeometry, MarkerKnobAndCentreFollowTheRotation)
{
    const RotationSphereGeometry g(104); // r 52, globe 38, disk 47
    EXPECT_EQ(g.globeRadius(), 38);
    EXPECT_EQ(g.diskRadius(), 47);
    struct Case {
        glm::vec3 rotation;
        QPointF marker;
        QPointF knob;
    };
    const Case cases[] = {
        { { 0, 0, 0 }, { 52, 52 }, { 52, 5 } }, // at rest: centre, knob at the top
        { { 0, 180, 0 }, { 52, 52 }, { 52, 5 } },
        { { 0, 90, 0 }, { 90, 52 }, { 52, 5 } }, // right edge of the globe
        { { 90, 0, 0 }, { 52, 90 }, { 52, 5 } }, // bottom edge
        { { 0, 0, 90 }, { 52, 52 }, { 5, 52 } }, // rolled left: the knob goes round to the left
        { { 0, 0, -90 }, { 52, 52 }, { 99, 52 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation.x << ", " << c.rotation.y << ", " << c.rotation.z);
        expectPoint(g.markerCentre(c.rotation), c.marker);
        expectPoint(g.knobCentre(c.rotation.z), c.knob);
    }
}

TEST(RotationSphereGeometry, WireframeAtRestIsFlatLatitudesAndAnUprightMeridian)
{
    const RotationSphereGeometry g(104);
    const auto lines = g.wireframe({ 0, 0, 0 });
    // Latitudes −45°, 0°, 45°: horizontal lines at their heights, their near halves in front.
    const double heights[] = { 52 + 38 * std::sin(std::numbers::pi / 4), 52, 52 - 38 * std::sin(std::numbers::pi / 4) };
    for (int i = 0; i < 3; ++i) {
        const QRectF front = lines[std::size_t(i)].front.boundingRect();
        EXPECT_NEAR(front.height(), 0, 1e-3) << i;
        EXPECT_NEAR(front.center().y(), heights[i], 1e-3) << i;
        EXPECT_FALSE(lines[std::size_t(i)].back.isEmpty());
    }
    // The 0° meridian faces the viewer edge on: one vertical line through the centre.
    const QRectF meridian = lines[3].front.boundingRect().united(lines[3].back.boundingRect());
    EXPECT_NEAR(meridian.width(), 0, 1e-3);
    EXPECT_NEAR(meridian.left(), 52, 1e-3);
    EXPECT_NEAR(meridian.height(), 76, 1e-3);
    // The crosshair goes through the marker across the globe.
    const QRectF cross = g.crosshair({ 0, 90, 0 }).boundingRect();
    EXPECT_NEAR(cross.left(), 14, 1e-3);
    EXPECT_NEAR(cross.right(), 90, 1e-3);
    EXPECT_NEAR(cross.top(), 14, 1e-3);
}

TEST(RotationSphereGeometry, HitRegionsMeetWithoutOverlapAndTheMarkerWins)
{
    const RotationSphereGeometry g(104);
    const glm::vec3 rest { 0, 0, 0 };
    const glm::vec3 turnedRight { 0, 90, 0 }; // marker at (90, 52), its 26 pt circle reaching the ring
    struct Case {
        QPointF point;
        glm::vec3 rotation;
        Region region;
    };
    const Case cases[] = {
        { { 52, 52 }, rest, Region::marker },
        { { 52, 72 }, rest, Region::globe },
        { { 52, 12 }, rest, Region::globe }, // radius r − 12 belongs to the globe
        { { 52, 11.5 }, rest, Region::ring },
        { { 52, 0.5 }, rest, Region::ring },
        { { 2, 2 }, rest, Region::none },
        { { 100, 52 }, turnedRight, Region::marker }, // in the ring band, but on the marker
        { { 52, 100 }, turnedRight, Region::ring },
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.hit(c.point, c.rotation), c.region) << c.point.x() << ", " << c.point.y();
}

TEST(RotationSphereGeometry, SmallSpheresTurnNinetyDegreesPerPoint)
{
    for (double diameter : { 30.0, 20.0, 10.0 }) {
        const RotationSphereGeometry g(diameter);
        expectAngles(orbitRotationDegrees({ 0, 0, 0 }, 1, 0, g.dragDistance()), { 0, 90, 0 });
    }
    expectAngles(orbitRotationDegrees({ 0, 0, 0 }, 1, 0, RotationSphereGeometry(104).dragDistance()), { 0, 90.0f / 38, 0 });
}

TEST(RotationSphereGeometry, StepAndSpokenValue)
{
    expectAngles(rotationSphereStep({ 4, 178, 9 }, 1), { 4, -177, 9 });
    expectAngles(rotationSphereStep({ 0, -178, 0 }, -1), { 0, 177, 0 });
    EXPECT_EQ(rotationSphereValueText({ -6.7f, 12.9f, 0.2f }), "Yaw 12 degrees, pitch -6 degrees, roll 0 degrees");
    EXPECT_EQ(rotationSphereValueText({ NAN, INFINITY, 1e30f }), "Yaw 0 degrees, pitch 0 degrees, roll 1000000000000000 degrees");
}

TEST(RotationSphere, TurningDragComputesFromItsStartAndWraps)
{
    // Diameter 118: 45 points turn 90 degrees, so 10 points turn 20.
    LoneSphere s(118, { 0, 170, 0 });
    const QPoint start = s.centre() + QPoint(0, 20);
    dragSphere(*s.sphere, start, { start + QPoint(3, 0), start + QPoint(7, 0), start + QPoint(10, 0) });
    expectAngles(s.rotation, { 0, -170, 0 });
    EXPECT_FALSE(s.sphere->isDragging());

    // A path that comes back to where it began gives the start rotation back.
    s.sphere->setRotation({ 12, 30, 7 });
    dragSphere(*s.sphere, start, { start + QPoint(20, -15), start + QPoint(-30, 25), start });
    expectAngles(s.rotation, { 12, 30, 7 });

    // Less than a point of movement is no drag.
    const int writes = s.writes;
    dragSphere(*s.sphere, start, { start });
    EXPECT_EQ(s.writes, writes);
}

TEST(RotationSphere, RingDragRollsAndTheMarkerTurnsInsideTheBand)
{
    LoneSphere s(104, { 0, 0, 0 });
    const QPoint c = s.centre();
    // A quarter turn clockwise on the ring (top to right) lowers the roll by 90.
    dragSphere(*s.sphere, c + QPoint(0, -48), { c + QPoint(34, -34), c + QPoint(48, 0) });
    expectAngles(s.rotation, { 0, 0, -90 });
    // A full turn clockwise comes back.
    s.sphere->setRotation({ 0, 0, 30 });
    dragSphere(*s.sphere, c + QPoint(0, -48),
        { c + QPoint(48, 0), c + QPoint(0, 48), c + QPoint(-48, 0), c + QPoint(-1, -48), c + QPoint(0, -48) });
    expectAngles(s.rotation, { 0, 0, 30 }, 0.05f);

    // Where the marker's circle reaches into the band, a drag turns instead of rolling.
    s.sphere->setRotation({ 0, 90, 0 });
    const QPoint onMarkerInBand = c + QPoint(48, 0);
    dragSphere(*s.sphere, onMarkerInBand, { onMarkerInBand + QPoint(0, 5) });
    EXPECT_EQ(s.rotation.z, 0);
    EXPECT_NEAR(s.rotation.x, 5 * 90.0f / 38, 1e-3);
}

TEST(RotationSphere, DoubleClickOnTheMarkerFacesTheCamera)
{
    LoneSphere s(104, { -6, -22, 15 });
    QWindow* window = s.sphere->window()->windowHandle();
    // Away from the marker: nothing.
    const QPoint awayFromMarker = s.sphere->mapTo(s.sphere->window(), s.centre() + QPoint(-25, 20));
    QTest::mouseDClick(window, Qt::LeftButton, {}, awayFromMarker);
    EXPECT_EQ(s.writes, 0);
    const QPointF marker = s.sphere->geometry().markerCentre(s.rotation)
        + QPointF((s.sphere->width() - 104) / 2.0, (s.sphere->height() - 104) / 2.0);
    QTest::mouseDClick(window, Qt::LeftButton, {}, s.sphere->mapTo(s.sphere->window(), marker.toPoint()));
    EXPECT_EQ(s.rotation, glm::vec3(0));
}

TEST(RotationSphere, KeysAndAccessibilityStepTheYaw)
{
    LoneSphere s(104, { 3, 178, -4 });
    s.sphere->setFocus();
    QTest::keyClick(s.sphere, Qt::Key_Right);
    expectAngles(s.rotation, { 3, -177, -4 });
    QTest::keyClick(s.sphere, Qt::Key_Left);
    expectAngles(s.rotation, { 3, 178, -4 });

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(s.sphere);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->text(QAccessible::Name), "Device rotation");
    EXPECT_EQ(element->text(QAccessible::Value), "Yaw 178 degrees, pitch 3 degrees, roll -4 degrees");
    EXPECT_EQ(element->childCount(), 0);
    QAccessibleActionInterface* actions = element->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    expectAngles(s.rotation, { 3, 173, -4 });
}
