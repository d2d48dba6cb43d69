/*
 * Checks how angles and positions travel between the transform section's controls and a device
 * layer's transform. Typed text is parsed, folded into the range from -180 to 180 and stored when
 * the field is committed; dragging the sphere and moving the sliders write to the same transform.
 * The fields, sphere and sliders read it back after events have run, so the tests settle between
 * an action and its checks. Undo counts show which actions make a step, and change counters show
 * which ones notify observers.
 */
#include "InspectorFixture.h"
#include "inspector/DegreeField.h"
#include "inspector/RotationSphere.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/RotationMath.h"
#include "support/ChangeCounter.h"
#include "ui/PanelIconButton.h"
#include "ui/ValueSlider.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The reference points into the project's document, so the project has to outlive it. Neither
// lookup is checked for null: the scene must have a device.
DeviceLayer& transformDevice(const InspectorProject& p, int scene = 0)
{
    return *p.device(scene).deviceLayer();
}

// The section gets ids rather than the layer itself, and the caller has to hand the returned
// widget to a window.
TransformSection* makeTransformSection(const InspectorProject& p, int scene = 0)
{
    return new TransformSection(p.document, p.scene(scene).id, p.device(scene).id());
}

// Replaces the field's text as typed keys do.
void typeDegrees(DegreeField* field, const QString& text)
{
    QLineEdit* edit = field->lineEdit();
    edit->setFocus();
    // Selecting first makes the keys replace the old angle instead of adding to it. Nothing is
    // committed here; the caller presses Return or moves the focus.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(DegreeField, FoldsTypedAnglesAndRefusesWhatIsNoFiniteFloat)
{
    struct Case {
        const char* text;
        std::optional<float> angle;
    };
    // Whole turns are taken off or added: 190 - 360 is -170, 725 - 720 is 5, -540 + 360 is -180.
    // Both 180 and -180 are kept, so the sign at the edge survives. 1e39 is finite as a double but
    // too large for a float and is refused, while 3e38 still fits and is folded.
    const Case cases[] = {
        { "190", -170.0f }, { "-190", 170.0f }, { "360", 0.0f }, { "540", 180.0f }, { "-540", -180.0f },
        { "725", 5.0f }, { "180", 180.0f }, { "-180", -180.0f }, { " 12.5 ", 12.5f },
        { "abc", std::nullopt }, { "", std::nullopt }, { "inf", std::nullopt }, { "-inf", std::nullopt },
        { "nan", std::nullopt }, { "1e39", std::nullopt }, { "3e38", wrapDegrees(3e38f) },
    };
    for (const Case& c : cases) {
        const std::optional<float> parsed = DegreeField::parse(QString::fromLatin1(c.text));
        // Stops at a mismatch, so the angle is read below only when both sides have one.
        ASSERT_EQ(parsed.has_value(), c.angle.has_value()) << c.text;
        if (c.angle) {
            EXPECT_FLOAT_EQ(*parsed, *c.angle) << c.text;
        }
    }
    // Formatting doesn't fold, so an angle stored outside the range shows as it is. It rounds to
    // whole degrees, and -0.3 gives "0" without a minus sign.
    EXPECT_EQ(DegreeField::format(725), "725");
    EXPECT_EQ(DegreeField::format(-0.3f), "0");
    EXPECT_EQ(DegreeField::format(-22), "-22");
}

TEST(TransformSection, TypedAnglesCommitOnReturnAndOnLeavingTheField)
{
    InspectorProject p;
    auto* section = makeTransformSection(p);
    ShownWidget shown(section);
    DeviceLayer& device = transformDevice(p);
    // Yaw, pitch, roll stand in that order over the vector's pitch, yaw, roll.
    EXPECT_EQ(section->degreeField(0)->lineEdit()->text(), "-22");
    EXPECT_EQ(section->degreeField(1)->lineEdit()->text(), "-6");
    EXPECT_EQ(section->degreeField(2)->lineEdit()->text(), "0");

    std::size_t steps = p.undo->undoCount();
    typeDegrees(section->degreeField(0), "190");
    QTest::keyClick(section->degreeField(0)->lineEdit(), Qt::Key_Return);
    p.settle();
    // The first field is yaw, the vector's second component, so 190 ends up as -170 in the middle.
    EXPECT_EQ(device.transform.get().rotationDegrees, glm::vec3(-6, -170, 0));
    EXPECT_EQ(section->degreeField(0)->lineEdit()->text(), "-170");
    EXPECT_EQ(p.undo->undoCount(), ++steps);

    // Leaving the field commits as Return does.
    typeDegrees(section->degreeField(2), "-540");
    // Moving the focus to another field is the commit here; no Return is sent.
    section->degreeField(1)->lineEdit()->setFocus();
    p.settle();
    EXPECT_EQ(device.transform.get().rotationDegrees, glm::vec3(-6, -170, -180));
    EXPECT_EQ(p.undo->undoCount(), ++steps);

    // Letters, infinities and NaN write nothing, and the field shows the angle again.
    for (const char* text : { "abc", "inf", "nan", "1e40" }) {
        typeDegrees(section->degreeField(1), text);
        QTest::keyClick(section->degreeField(1)->lineEdit(), Qt::Key_Return);
        p.settle();
        EXPECT_EQ(device.transform.get().rotationDegrees, glm::vec3(-6, -170, -180)) << text;
        EXPECT_EQ(section->degreeField(1)->lineEdit()->text(), "-6") << text;
    }
    // None of the four refused texts left an undo step behind.
    EXPECT_EQ(p.undo->undoCount(), steps);

    // An angle another editor stored outside the range shows as it is; undo shows in the fields.
    DeviceTransform wide = device.transform.get();
    wide.rotationDegrees.y = 725;
    // Written straight to the layer, past the field's parsing, so 725 isn't folded to 5.
    device.transform.set(wide);
    p.settle();
    EXPECT_EQ(section->degreeField(0)->lineEdit()->text(), "725");
    p.undo->undo();
    p.settle();
    EXPECT_EQ(section->degreeField(0)->lineEdit()->text(), "-170");
}

TEST(TransformSection, TheSphereAndTheSlidersWriteTheTransform)
{
    InspectorProject p;
    auto* section = makeTransformSection(p);
    ShownWidget shown(section);
    DeviceLayer& device = transformDevice(p);
    RotationSphere* sphere = section->sphere();
    EXPECT_EQ(sphere->rotation(), glm::vec3(-6, -22, 0));

    std::size_t steps = p.undo->undoCount();
    // The mouse events go to the window, so positions are in its coordinates and the sphere gets
    // them only if they really fall on it.
    QWindow* window = shown.window.windowHandle();
    const QPoint centre = sphere->mapTo(&shown.window, QPoint(sphere->width() / 2, sphere->height() / 2 + 20));
    QTest::mousePress(window, Qt::LeftButton, {}, centre);
    QTest::mouseMove(window, centre + QPoint(10, 0));
    QTest::mouseMove(window, centre + QPoint(19, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centre + QPoint(19, 0));
    p.settle();
    const glm::vec3 turned = device.transform.get().rotationDegrees;
    // The drag covers 19 pixels at 90 degrees for 38 pixels, which is 45 degrees: -22 + 45 = 23.
    // The sideways move leaves the pitch at -6.
    EXPECT_FLOAT_EQ(turned.y, wrapDegrees(-22 + 19 * 90.0f / 38));
    EXPECT_EQ(turned.x, -6);
    // The press, both moves and the release make one undo step.
    EXPECT_EQ(p.undo->undoCount(), ++steps);
    EXPECT_EQ(section->degreeField(0)->lineEdit()->text(), DegreeField::format(turned.y));

    // Double-click on the marker: facing the camera, not the new-scene placement.
    const QPointF marker = sphere->geometry().markerCentre(turned) + QPointF((sphere->width() - 104) / 2.0, 0);
    QTest::mouseDClick(window, Qt::LeftButton, {}, sphere->mapTo(&shown.window, marker.toPoint()));
    p.settle();
    EXPECT_EQ(device.transform.get().rotationDegrees, glm::vec3(0));

    // Sliders: their ranges, two fraction digits without unit, writes into the position.
    const float ranges[3][2] = { { -2, 2 }, { -2, 2 }, { -3, 5 } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(section->slider(i)->slider()->lower(), ranges[i][0]);
        EXPECT_EQ(section->slider(i)->slider()->upper(), ranges[i][1]);
    }
    EXPECT_EQ(section->slider(2)->readoutText(), "0.00");
    section->slider(2)->slider()->setFocus();
    // End takes the focused slider to its upper limit, which is 5 for the third one, the
    // position's z.
    QTest::keyClick(section->slider(2)->slider(), Qt::Key_End);
    p.settle();
    EXPECT_EQ(device.transform.get().position, glm::vec3(0, 0, 5));
    EXPECT_EQ(section->slider(2)->readoutText(), "5.00");
}

TEST(TransformSection, ResetsPutBackTheDefaultPlacement)
{
    InspectorProject p;
    auto* section = makeTransformSection(p);
    ShownWidget shown(section);
    DeviceLayer& device = transformDevice(p);
    // Both the position and the rotation are moved off their defaults, so each reset shows what it
    // touches and what it leaves.
    device.transform.set({ { 1, -0.5f, 2 }, { 30, 40, 50 } });
    p.settle();

    QTest::mouseClick(section->resetRotationButton(), Qt::LeftButton);
    p.settle();
    // Only the rotation goes back to the default; the position stays where it was put.
    EXPECT_EQ(device.transform.get(), (DeviceTransform { { 1, -0.5f, 2 }, { -6, -22, 0 } }));
    // Written in place: the transform's observers hear of it even when nothing changes.
    {
        // The counter's function reads the transform so that changes to it are counted. The block
        // ends this counter before the next reset.
        ChangeCounter counter([&] { (void)device.transform.get(); });
        QTest::mouseClick(section->resetRotationButton(), Qt::LeftButton);
        EXPECT_EQ(counter.count(), 1);
    }

    QTest::mouseClick(section->resetPlacementButton(), Qt::LeftButton);
    p.settle();
    EXPECT_EQ(device.transform.get(), DeviceTransform::defaultPlacement());
    EXPECT_EQ(section->slider(0)->value(), 0);
    // Already at the default placement: nobody is told.
    ChangeCounter counter([&] { (void)device.transform.get(); });
    QTest::mouseClick(section->resetPlacementButton(), Qt::LeftButton);
    // Unlike the rotation reset above, this one writes nothing when the placement already matches.
    EXPECT_EQ(counter.count(), 0);
}
