/*
 * Tests the device sections inside a complete inspector view instead of one by one. The fixture
 * selects a device so that its sections appear; one test checks their order, the other edits the
 * device in a second mode. There the layer first has to be customized through the gate's cover,
 * and the edits made afterwards through each section must reach the customized copy and leave the
 * default layer as it was.
 */
#include "InspectorFixture.h"
#include "dataui/ModeEditGate.h"
#include "inspector/DegreeField.h"
#include "inspector/DisplaySection.h"
#include "inspector/FrameSection.h"
#include "inspector/InspectorView.h"
#include "inspector/ModelSection.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelTabs.h"
#include "ui/PresetSwatch.h"

#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

using DeviceStackKind = InspectorSectionKind;

// The order of the members matters: the project comes first because the view is built on its
// document, and the view comes before the window that shows it.
struct DeviceStack {
    DeviceStack() : view(new InspectorView(p.document)), shown(view, 320)
    {
        p.document->select(p.scene(0).id, p.device(0).id());
        // The sections follow the selection, so the project settles before a test asks the view
        // for one of them.
        p.settle();
    }
    template <class Section>
    Section* section(DeviceStackKind kind) const
    {
        // A section that is missing or of another type is reported as a failure, and the null
        // pointer is still returned.
        Section* found = view->sectionAs<Section>(kind);
        EXPECT_TRUE(found);
        return found;
    }

    InspectorProject p;
    InspectorView* view;
    ShownWidget shown;
};

bool dropScreenshotFile(DisplaySection* section, const QString& path)
{
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path) });
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    // sendEvent delivers at once, so the outcome is known when this function returns and the mime
    // data on the stack outlives both events.
    QApplication::sendEvent(section, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(section, &drop);
    return drop.isAccepted();
}

} // namespace

TEST(DeviceStack, ASelectedDeviceShowsModelTransformDisplayAndFrameInThisOrder)
{
    DeviceStack s;
    const std::vector<QWidget*> shown = s.view->shownSections();
    // Starting at -1 lets the first section stand at index 0. Positions only have to rise, so
    // other sections may stand in between: 1, 2, 3, 5 would pass.
    std::ptrdiff_t previous = -1;
    for (DeviceStackKind kind : { DeviceStackKind::deviceModel, DeviceStackKind::deviceTransform, DeviceStackKind::display,
             DeviceStackKind::deviceFrame }) {
        const auto at = std::find(shown.begin(), shown.end(), s.view->section(kind));
        ASSERT_NE(at, shown.end()) << int(kind);
        EXPECT_GT(at - shown.begin(), previous);
        previous = at - shown.begin();
    }
    // section() hands out a general widget pointer; the casts make sure the right class is
    // registered for the kind.
    EXPECT_TRUE(dynamic_cast<ModelSection*>(s.view->section(DeviceStackKind::deviceModel)));
    EXPECT_TRUE(dynamic_cast<FrameSection*>(s.view->section(DeviceStackKind::deviceFrame)));
}

TEST(DeviceStack, InAnotherModeEverySectionWritesOnlyTheCustomizedCopy)
{
    DeviceStack s;
    QTemporaryDir folder;
    const QString shot = folder.filePath("shot.png");
    QImage picture(4, 8, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    ASSERT_TRUE(picture.save(shot, "PNG"));

    s.p.switchMode(s.p.de);
    s.p.settle();
    // The customized copy keeps the id of the default layer, so this one id serves to check the
    // fork and to find the copy later.
    const UUID layerID = s.p.device(0).id();
    auto* display = s.section<DisplaySection>(DeviceStackKind::display);
    ASSERT_TRUE(display);
    // Before the layer is customized for DE, a drop is refused: it would write the default layout.
    EXPECT_FALSE(dropScreenshotFile(display, shot));
    EXPECT_FALSE(s.p.device(0).deviceLayer()->screenImage.get());
    // A refused drop does not ask to customize the layer either.
    EXPECT_FALSE(s.p.document->pendingFork.get());

    // The gate is the section's grandparent: the section sits in a container, and the container in
    // the gate.
    auto* gate = dynamic_cast<ModeEditGate*>(display->parentWidget()->parentWidget());
    ASSERT_TRUE(gate);
    ASSERT_TRUE(gate->isClosed());
    // A click on the cover only raises the request; the copy is made once the pending fork is
    // confirmed.
    QTest::mouseClick(gate->cover(), Qt::LeftButton);
    s.p.document->confirmPendingFork();
    s.p.settle();
    ASSERT_TRUE(s.p.scene(0).hasFork(layerID, s.p.de));
    const SceneLayer base = s.p.device(0);
    // A separate layer takes over the current values, so the comparisons at the end do not read
    // the same object twice.
    const DeviceLayer baseBefore(UUID(), base.deviceLayer()->spec.get(), base.deviceLayer()->transform.get(),
        base.deviceLayer()->appearance.get());

    // Model, angle, finish, frame and a dropped screenshot, each through its section.
    auto* model = s.section<ModelSection>(DeviceStackKind::deviceModel);
    QTest::mouseClick(model->modelField()->face(), Qt::LeftButton);
    QMenu* menu = model->modelField()->openedMenu();
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == "iphone-air")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    menu->close();
    auto* transform = s.section<TransformSection>(DeviceStackKind::deviceTransform);
    QLineEdit* yaw = transform->degreeField(0)->lineEdit();
    yaw->setFocus();
    // With the old text selected, the typed digits replace it; Return then commits the angle.
    yaw->selectAll();
    QTest::keyClicks(yaw, "40");
    QTest::keyClick(yaw, Qt::Key_Return);
    QTest::mouseClick(display->finishTabs()->tabButton(2), Qt::LeftButton);
    EXPECT_TRUE(dropScreenshotFile(display, shot));
    // The new model brings its own swatches, so the project settles before the frame section is
    // asked for them.
    s.p.settle();
    auto* frame = s.section<FrameSection>(DeviceStackKind::deviceFrame);
    ASSERT_EQ(frame->swatchCount(), 4);
    QTest::mouseClick(frame->swatch(3), Qt::LeftButton);
    s.p.settle();

    // In this mode the lookup by id gives the customized copy, which the next line proves to be
    // another object than the default layer.
    const DeviceLayer& copy = *s.p.scene(0).findLayer(layerID)->deviceLayer();
    EXPECT_NE(&copy, base.deviceLayer());
    EXPECT_EQ(copy.spec.get().identifier, "iphone-air");
    EXPECT_EQ(copy.transform.get().rotationDegrees.y, 40);
    EXPECT_EQ(copy.screenFinish.get(), ScreenFinish::matte);
    ASSERT_TRUE(copy.screenImage.get());
    EXPECT_EQ(copy.appearance.get(), appearance(DeviceFinish::spaceBlack));

    const DeviceLayer& untouched = *base.deviceLayer();
    EXPECT_EQ(untouched.spec.get(), baseBefore.spec.get());
    EXPECT_EQ(untouched.transform.get(), baseBefore.transform.get());
    EXPECT_EQ(untouched.appearance.get(), baseBefore.appearance.get());
    // Finish and screenshot were not handed to the saved layer, so they are compared with their
    // starting values instead.
    EXPECT_EQ(untouched.screenFinish.get(), ScreenFinish::plain);
    EXPECT_FALSE(untouched.screenImage.get());
}
