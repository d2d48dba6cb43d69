#include "app/ProjectWindowDriving.h"
#include "canvas/CanvasView.h"
#include "export/ui/ExportPickerSheet.h"
#include "inspector/DegreeField.h"
#include "inspector/InspectorView.h"
#include "inspector/ModelSection.h"
#include "inspector/RotationSphere.h"
#include "inspector/TextFontSection.h"
#include "inspector/TextInputSection.h"
#include "inspector/TransformSection.h"
#include "model/DeviceLayer.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/document/UndoManager.h"
#include "platform/defaults/UserDefaults.h"
#include "sidebar/SceneTreeView.h"
#include "sidebar/TreeRow.h"
#include "support/GPUTest.h"
#include "XServerInput.h"
#include "ui/PanelField.h"
#include "ui/PanelFieldFace.h"
#include "ui/PanelTextArea.h"
#include "ui/ValueSlider.h"

#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

class InspectorOnXServer : public GPUTest {};

// One scene: its device under a headline.
fs::path writeDeviceAndHeadlineProject(const fs::path& folder)
{
    auto scene = std::make_shared<MockupScene>("Hero", Point { 0, 0 });
    auto text = scene->makeTextLayer();
    TextContent content = text->content.get();
    content.text = "Plan trips";
    text->content.set(content);
    text->center.set({ 300, 400 });
    scene->insertLayer(SceneLayer(text));
    MockupDocument document(MockupDocument::SceneList { scene });
    const fs::path path = folder / "Hero.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

void selectRow(ProjectWindow& window, const UUID& layerID)
{
    TreeRow* row = window.findChild<SceneTreeView*>()->row(layerID);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
    drainEvents();
}

} // namespace

// The inspector on a real X server, where popup menus are windows of their own and the focus
// follows the window manager's rules: a device set up through its model menu, a typed angle and
// a turn on the sphere, then the headline retyped and resized; saved by key and read again.
TEST_F(InspectorOnXServer, ADeviceAndAHeadlineSetUpByClicksAndKeys)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TemporaryDirectory temp;
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    const fs::path path = writeDeviceAndHeadlineProject(temp.path());

    DocumentController controller;
    QPointer<ProjectWindow> window = openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    MockupScene& scene = *document.scenes.get()[0];
    const UUID deviceID = scene.layers()[0].id();
    const UUID headlineID = scene.layers()[1].id();
    auto* inspector = static_cast<InspectorView*>(window->findChild<QWidget*>("inspectorView"));
    ASSERT_TRUE(inspector);

    selectRow(*window, deviceID);
    ASSERT_EQ(document.selectedLayerID.get(), deviceID);

    // The model menu opens as a popup window; a click on an item picks it and closes it.
    auto* model = inspector->sectionAs<ModelSection>(InspectorSectionKind::deviceModel);
    ASSERT_TRUE(model);
    QTest::mouseClick(model->modelField()->face(), Qt::LeftButton);
    QMenu* menu = model->modelField()->openedMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* air = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == "iphone-air")
            air = action;
    }
    ASSERT_TRUE(air);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(air).center());
    EXPECT_TRUE(spinUntil([&] { return !menu->isVisible(); }));
    drainEvents();
    const auto device = [&] { return scene.findLayer(deviceID)->deviceLayer(); };
    EXPECT_EQ(device()->spec.get().identifier, "iphone-air");

    // A typed yaw commits on Return; a drag on the sphere turns the device further.
    auto* transform = inspector->sectionAs<TransformSection>(InspectorSectionKind::deviceTransform);
    ASSERT_TRUE(transform);
    QLineEdit* yaw = transform->degreeField(0)->lineEdit();
    QTest::mouseClick(yaw, Qt::LeftButton, {}, yaw->rect().center());
    EXPECT_TRUE(spinUntil([&] { return yaw->hasFocus(); }));
    yaw->selectAll();
    QTest::keyClicks(yaw, "30");
    QTest::keyClick(yaw, Qt::Key_Return);
    drainEvents();
    EXPECT_FLOAT_EQ(device()->transform.get().rotationDegrees.y, 30);

    RotationSphere* sphere = transform->sphere();
    ASSERT_FALSE(sphere->visibleRegion().isEmpty());
    turnOnSphere(*window, *sphere);
    const glm::vec3 turned = device()->transform.get().rotationDegrees;
    EXPECT_NE(turned.y, 30);

    // The headline: typed into its text area, then made larger on the size slider.
    selectRow(*window, headlineID);
    ASSERT_EQ(document.selectedLayerID.get(), headlineID);
    auto* input = inspector->sectionAs<TextInputSection>(InspectorSectionKind::textInput);
    ASSERT_TRUE(input);
    QTextEdit* editor = input->field()->editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_TRUE(spinUntil([&] { return editor->hasFocus(); }));
    ASSERT_TRUE(historySettled(*window));
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, " together");
    drainEvents();
    // Found again each time: an undo brings the scene back as a new object.
    const auto headline = [&] { return document.scenes.get()[0]->findLayer(headlineID)->textLayer(); };
    EXPECT_EQ(headline()->content.get().text, "Plan trips together");

    // The server's Ctrl+Z and Ctrl+Shift+Z in the field step the project: the typing goes, the
    // next Undo takes the turn before it (never the typing again), and Redo walks back.
    ASSERT_TRUE(historySettled(*window));
    XServerInput keys;
    ASSERT_TRUE(keys.isReady());
    constexpr unsigned long zKey = 0x7a, shiftKey = 0xffe1;
    const auto rotation = [&] { return document.scenes.get()[0]->findLayer(deviceID)->deviceLayer()->transform.get().rotationDegrees; };
    keys.pressKeys({ XServerInput::controlKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return headline()->content.get().text == "Plan trips"; }));
    EXPECT_TRUE(spinUntil([&] { return editor->toPlainText() == "Plan trips"; }));
    keys.pressKeys({ XServerInput::controlKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return rotation() != turned; }));
    EXPECT_EQ(headline()->content.get().text, "Plan trips");
    keys.pressKeys({ XServerInput::controlKey, shiftKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return rotation() == turned; }));
    EXPECT_EQ(headline()->content.get().text, "Plan trips");
    keys.pressKeys({ XServerInput::controlKey, shiftKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return headline()->content.get().text == "Plan trips together"; }));
    EXPECT_TRUE(spinUntil([&] { return editor->toPlainText() == "Plan trips together"; }));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_FALSE(window->undoManager()->canRedo());

    auto* font = inspector->sectionAs<TextFontSection>(InspectorSectionKind::textFont);
    ASSERT_TRUE(font);
    FloatSlider* size = font->sizeSlider()->slider();
    QTest::mouseClick(size, Qt::LeftButton, {}, size->knobCentre(200).toPoint());
    drainEvents();
    const float fontSize = headline()->content.get().fontSize;
    EXPECT_NEAR(fontSize, 200, 2);

    // Saved by key, closed, and read again as left.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    drainEvents();
    const DocumentRecord left = makeRecord(document);
    window->close();
    ASSERT_TRUE(spinUntil([&] { return window.isNull(); }));

    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(makeRecord(*reopened->document()), left);
    const MockupScene& again = *reopened->document()->scenes.get()[0];
    EXPECT_EQ(again.findLayer(deviceID)->deviceLayer()->spec.get().identifier, "iphone-air");
    EXPECT_EQ(again.findLayer(deviceID)->deviceLayer()->transform.get().rotationDegrees, turned);
    EXPECT_EQ(again.findLayer(headlineID)->textLayer()->content.get().text, "Plan trips together");
    reopened->close();
    drainEvents();
}

// The headline being typed into goes (an assistant deletes it, or an undo takes it back): the keys
// go back to the canvas, where Qt would pass them on to the window's next control, and a Space
// typed next presses nothing.
TEST_F(InspectorOnXServer, TheKeysGoBackToTheCanvasWhenTheFieldsLayerGoes)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    TemporaryDirectory temp;
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    const fs::path path = writeDeviceAndHeadlineProject(temp.path());

    DocumentController controller;
    QPointer<ProjectWindow> window = openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    MockupScene& scene = *document.scenes.get()[0];
    const SceneLayer headline = scene.layers()[1];
    auto* inspector = static_cast<InspectorView*>(window->findChild<QWidget*>("inspectorView"));
    ASSERT_TRUE(inspector);

    selectRow(*window, headline.id());
    auto* input = inspector->sectionAs<TextInputSection>(InspectorSectionKind::textInput);
    ASSERT_TRUE(input);
    QTextEdit* editor = input->field()->editor();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(4, 8));
    ASSERT_TRUE(spinUntil([&] { return editor->hasFocus(); }));

    document.deleteLayers({ headline });
    drainEvents();
    ASSERT_FALSE(inspector->section(InspectorSectionKind::textInput));
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() != inspector; }));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus, window->canvas()) << (focus ? focus->metaObject()->className() : "no focus");
    QTest::keyClick(window, Qt::Key_Space);
    drainEvents();
    const auto* picker = window->findChild<ExportPickerSheet*>();
    EXPECT_FALSE(picker && picker->isVisible());
    window->close();
    drainEvents();
}
