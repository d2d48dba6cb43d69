/*
 * Drives one project window with mouse, key and drop events, then checks the package it saves. A
 * second document, copied from the project before the first edit, receives the same changes
 * through the model and serves as the expected result. Values that depend on pixels, such as the
 * turned rotation and the depth, are read back from the live document and carried into that copy.
 * The window is closed before the comparison, so the check rests on what reached the disk.
 */
#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "inspector/DegreeField.h"
#include "inspector/DisplaySection.h"
#include "inspector/FrameSection.h"
#include "inspector/InspectorView.h"
#include "inspector/ModelSection.h"
#include "inspector/RotationSphere.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/MockupDocument.h"
#include "persistence/DocumentRestore.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/SidebarView.h"
#include "sidebar/TreeRow.h"
#include "support/TestSupport.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelTabs.h"
#include "ui/PresetSwatch.h"
#include "ui/ValueSlider.h"

#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

template <class Section>
Section* deviceSectionOf(ProjectWindow& window, InspectorSectionKind kind)
{
    // The cast is unchecked, so the widget of that object name has to be an InspectorView; when
    // none is found the null passes through and the caller's assertion stops the test.
    auto* inspector = static_cast<InspectorView*>(window.findChild<QWidget*>("inspectorView"));
    return inspector ? inspector->sectionAs<Section>(kind) : nullptr;
}

} // namespace

// A user selects a scene's device in the sidebar and sets it up in the inspector: another model
// and finish, a typed yaw, a turn on the sphere, the depth, a dropped screenshot and a glossy
// screen. The saved project holds exactly those changes and opens again the same.
TEST(DeviceInspectorEndToEnd, DeviceSettingsReachTheSavedProject)
{
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Device.tolvo";
    {
        // The source document ends with this block, leaving the package on disk as the only thing
        // the controller can open.
        MockupDocument::SceneList scenes;
        scenes.push_back(std::make_shared<MockupScene>("Hero", Point { 0, 0 }));
        scenes.push_back(std::make_shared<MockupScene>("Widgets", Point { 1500, 0 }));
        MockupDocument document(std::move(scenes));
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    const QString shot = QString::fromStdString((temp.path() / "Home.png").string());
    QImage picture(12, 24, QImage::Format_RGB32);
    picture.fill(QColor(30, 120, 200));
    ASSERT_TRUE(picture.save(shot, "PNG"));

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    // Taken before any event is sent, so a later difference can only come from the edits below.
    // Going through a record makes it a separate document that keeps the ids of the open one.
    const std::shared_ptr<MockupDocument> expected = fromRecord(makeRecord(document), {});
    MockupScene& widgets = *document.scenes.get()[1];
    // A newly made scene already has a device as its first layer, which is why the setup adds
    // none.
    const UUID deviceID = widgets.layers()[0].id();

    // The device's row in the sidebar.
    TreeRow* row = window->findChild<SidebarView*>()->sceneTree()->row(deviceID);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    test::drainEvents();
    ASSERT_EQ(document.selectedLayerID.get(), deviceID);

    auto* model = deviceSectionOf<ModelSection>(*window, InspectorSectionKind::deviceModel);
    ASSERT_TRUE(model);
    QTest::mouseClick(model->modelField()->face(), Qt::LeftButton);
    QMenu* menu = model->modelField()->openedMenu();
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions()) {
        // The entry is found by the identifier in its data, so its visible title may change
        // freely.
        if (action->data().toString() == "iphone-air")
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    menu->close();
    test::drainEvents();

    auto* frame = deviceSectionOf<FrameSection>(*window, InspectorSectionKind::deviceFrame);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->swatchCount(), 4);
    QTest::mouseClick(frame->swatch(1), Qt::LeftButton);
    test::drainEvents();

    auto* transform = deviceSectionOf<TransformSection>(*window, InspectorSectionKind::deviceTransform);
    ASSERT_TRUE(transform);
    QLineEdit* yaw = transform->degreeField(0)->lineEdit();
    yaw->setFocus();
    // Selecting the old number first makes the typed digits replace it instead of joining it.
    yaw->selectAll();
    QTest::keyClicks(yaw, "30");
    QTest::keyClick(yaw, Qt::Key_Return);
    test::drainEvents();

    RotationSphere* sphere = transform->sphere();
    test::turnOnSphere(*window, *sphere);
    // The turn starts from the typed yaw of 30 and has to move away from it. The resulting angles
    // follow from pointer positions, so they are kept for the expected document instead of being
    // written here as numbers.
    const glm::vec3 turned = widgets.layers()[0].deviceLayer()->transform.get().rotationDegrees;
    EXPECT_NE(turned.y, 30);

    FloatSlider* depth = transform->slider(2)->slider();
    // The click lands where the knob would sit for 2.5, rounded to a whole pixel. The depth is
    // therefore only near 2.5, and the check asks just for more than 1.5.
    QTest::mouseClick(depth, Qt::LeftButton, {}, depth->knobCentre(2.5f).toPoint());
    test::drainEvents();
    const float depthValue = widgets.layers()[0].deviceLayer()->transform.get().position.z;
    EXPECT_GT(depthValue, 1.5f);

    auto* display = deviceSectionOf<DisplaySection>(*window, InspectorSectionKind::display);
    ASSERT_TRUE(display);
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(shot) });
    QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(display, &enter);
    // A real drag delivers no drop to a widget that refused the enter event, so acceptance is
    // required before the drop is sent by hand.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 30), Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(display, &drop);
    test::drainEvents();
    // This is a copy, like the rotation and depth above, so it can still be used once the window
    // and its document are gone.
    const std::optional<ImageAsset> asset = widgets.layers()[0].deviceLayer()->screenImage.get();
    ASSERT_TRUE(asset);
    QTest::mouseClick(display->finishTabs()->tabButton(1), Qt::LeftButton);
    test::drainEvents();

    // The result tests true when saving failed, hence the inverted check.
    ASSERT_FALSE(window->save());
    window->close();
    test::drainEvents();

    // The same changes through the model give the saved project exactly.
    DeviceLayer& device = *expected->scenes.get()[1]->layers()[0].deviceLayer();
    // From here the edits repeat the user's order: the second swatch stands for cloudWhite and the
    // second finish tab for glossy.
    device.changeSpec(*DeviceSpec::withIdentifier("iphone-air"));
    device.appearance.set(appearance(DeviceFinish::cloudWhite));
    // Starting from the current transform leaves the parts the user never touched, such as the
    // other position axes, as they were.
    DeviceTransform placed = device.transform.get();
    placed.rotationDegrees = turned;
    placed.position.z = depthValue;
    device.transform.set(placed);
    // Reusing the asset made by the drop, instead of loading the picture again, keeps its identity
    // equal in both documents.
    device.setScreenImage(*asset);
    device.screenFinish.set(ScreenFinish::glossy);

    test::expectSavedAs(path, *expected, temp.path());

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    // Comparing whole records also catches a change to the untouched "Hero" scene.
    EXPECT_EQ(makeRecord(*reopened->document()), makeRecord(*expected));
    const DeviceLayer& reread = *reopened->document()->scenes.get()[1]->layers()[0].deviceLayer();
    EXPECT_EQ(reread.spec.get().identifier, "iphone-air");
    ASSERT_TRUE(reread.screenImage.get());
    EXPECT_EQ(reread.screenImage.get()->name, "Home.png");
    reopened->close();
    test::drainEvents();
}
