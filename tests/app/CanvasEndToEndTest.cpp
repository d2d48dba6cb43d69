#include "ProjectWindowDriving.h"
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasView.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/TextFrameHandles.h"
#include "canvas/ViewportInputView.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/StudioCamera.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// The paths of every value that differs between two documents, like "/scenes/1/position/0".
void collectDifferences(const nlohmann::json& a, const nlohmann::json& b, const std::string& path, std::set<std::string>& out)
{
    if (a.type() != b.type() || (!a.is_structured() && a != b)) {
        out.insert(path);
        return;
    }
    if (a.is_object()) {
        for (const auto& [key, value] : a.items())
            b.contains(key) ? collectDifferences(value, b[key], path + "/" + key, out) : void(out.insert(path + "/" + key));
        for (const auto& [key, value] : b.items()) {
            if (!a.contains(key))
                out.insert(path + "/" + key);
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) {
            out.insert(path);
            return;
        }
        for (std::size_t i = 0; i < a.size(); ++i)
            collectDifferences(a[i], b[i], path + "/" + std::to_string(i), out);
    }
}

QPoint onArtboard(const ArtboardView* artboard, Point scenePixel)
{
    const double z = artboard->zoom();
    return QPoint(int(std::lround(scenePixel.x * z)), int(std::lround(scenePixel.y * z)));
}

void drag(QWidget* widget, QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    for (int i = 1; i <= 5; ++i)
        QTest::mouseEvent(QTest::MouseMove, widget, Qt::NoButton, modifiers, from + by * i / 5);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, from + by);
    test::drainEvents();
}

} // namespace

// A user opens a project, moves a scene, drags a device, resizes and retypes a headline on the
// canvas, saves and reopens it: the project holds exactly those changes.
TEST(CanvasEndToEnd, EditsOnTheCanvasAreSavedAndNothingElseChanges)
{
    test::TemporaryDirectory temp;
    const fs::path path = temp.path() / "Launch.tolvo";
    {
        MockupDocument document(MockupDocument::SceneList {
            std::make_shared<MockupScene>("Hero", Point { 0, 0 }), std::make_shared<MockupScene>("Widgets", Point { 1500, 0 }) });
        MockupScene& hero = *document.scenes.get()[0];
        auto headline = hero.makeTextLayer();
        TextContent content = headline->content.get();
        content.text = "Plan trips";
        headline->content.set(content);
        hero.insertLayer(SceneLayer(headline));
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }
    const nlohmann::json original = test::savedDocumentJson(path);

    DocumentController controller;
    QPointer<ProjectWindow> window = test::openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    CanvasView* canvas = window->canvas();
    MockupDocument& document = *window->document();
    const UUID heroID = document.scenes.get()[0]->id;
    const UUID widgetsID = document.scenes.get()[1]->id;
    ArtboardView* hero = canvas->artboard(heroID);
    ArtboardView* widgets = canvas->artboard(widgetsID);
    ASSERT_TRUE(hero && widgets);
    const double zoom = window->camera().zoom();

    // Move the second scene down by its title, with Ctrl so it follows the pointer exactly.
    drag(widgets->titleBar(), QPoint(4, 4), QPoint(0, 60), Qt::ControlModifier);
    EXPECT_NEAR(document.scene(widgetsID)->position.get().y, 60 / zoom, 1e-6);

    // Drag the device by its middle.
    const MockupScene& heroScene = *document.scene(heroID);
    const DeviceLayer& device = *heroScene.layers()[0].deviceLayer();
    const auto devicePosition = device.transform.get().position;
    const Point centre = projectedDeviceCenter(device, StudioCamera {}, heroScene.size.get().width, heroScene.size.get().height);
    drag(hero->input(), onArtboard(hero, centre), QPoint(-25, 18));
    EXPECT_NE(heroScene.layers()[0].deviceLayer()->transform.get().position, devicePosition);

    // Select the headline, drag its right handle outwards.
    TextLayer& text = *heroScene.layers()[1].textLayer();
    const float width = text.content.get().width;
    QTest::mouseClick(hero->input(), Qt::LeftButton, {}, onArtboard(hero, { text.center.get().x, text.center.get().y }));
    test::drainEvents();
    TextFrameHandles* handles = hero->textHandles();
    ASSERT_TRUE(handles);
    drag(handles, handles->handleCenter(4).toPoint(), QPoint(20, 0));
    EXPECT_GT(text.content.get().width, width);

    // Double-click it, type a new headline, end with Return.
    QTest::mouseDClick(hero->input(), Qt::LeftButton, {}, onArtboard(hero, { text.center.get().x, text.center.get().y }));
    test::drainEvents();
    InlineTextEditor* editor = hero->inlineEditor(text.id);
    ASSERT_TRUE(editor);
    QTest::keyClick(editor->field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor->field(), "Go places");
    QTest::keyClick(editor->field(), Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(text.content.get().text, "Go places");
    EXPECT_FALSE(text.isEditing.get());

    ASSERT_FALSE(window->save());
    window->close();
    test::drainEvents();

    // Exactly those changes reached the file.
    const nlohmann::json saved = test::savedDocumentJson(path);
    std::set<std::string> differences;
    collectDifferences(original, saved, "", differences);
    const std::set<std::string> expected {
        "/scenes/1/position/1",
        "/scenes/0/layers/0/device/transform/position/0",
        "/scenes/0/layers/0/device/transform/position/1",
        "/scenes/0/layers/1/text/center/0",
        "/scenes/0/layers/1/text/content/width",
        "/scenes/0/layers/1/text/content/text",
    };
    EXPECT_EQ(differences, expected);

    // And the project reopens with them.
    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    const MockupScene& again = *reopened->document()->scene(heroID);
    EXPECT_EQ(again.layers()[1].textLayer()->content.get().text, "Go places");
    EXPECT_NEAR(reopened->document()->scene(widgetsID)->position.get().y, 60 / zoom, 1e-3);
    reopened->close();
    test::drainEvents();
}
