#include "app/ProjectWindowDriving.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportInputView.h"
#include "model/TextLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "platform/defaults/UserDefaults.h"
#include "support/GPUTest.h"
#include "XServerInput.h"

#include <QAction>

using namespace tolvo;
using namespace tolvo::test;
namespace fs = std::filesystem;

namespace {

class HistoryOnXServer : public GPUTest {};

// One scene: its device under a headline.
fs::path writeHeadlineOverDeviceProject(const fs::path& folder)
{
    auto scene = std::make_shared<MockupScene>("Details", Point { 0, 0 });
    auto text = scene->makeTextLayer();
    TextContent content = text->content.get();
    content.text = "Every detail";
    text->content.set(content);
    text->center.set({ 645, 260 });
    scene->insertLayer(SceneLayer(text));
    MockupDocument document(MockupDocument::SceneList { scene });
    const fs::path path = folder / "Details.tolvo";
    writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    return path;
}

} // namespace

// The headline dragged on the canvas with the server's pointer, and Ctrl+Z and Ctrl+Shift+Z
// pressed on its keyboard with the button still held: the project stays as the drag left it, the
// drag goes on to its end, and then one Undo takes the whole drag back.
TEST_F(HistoryOnXServer, UndoWithTheButtonHeldLeavesTheDragAlone)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    XServerInput input;
    ASSERT_TRUE(input.isReady()) << "libX11 and libXtst are needed to drive the pointer";
    TemporaryDirectory temp;
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    const fs::path path = writeHeadlineOverDeviceProject(temp.path());

    DocumentController controller;
    QPointer<ProjectWindow> window = openActiveProjectWindow(controller, path);
    ASSERT_TRUE(window);
    MockupDocument& document = *window->document();
    const UUID sceneID = document.scenes.get()[0]->id;
    const UUID headlineID = document.scenes.get()[0]->layers()[1].id();
    // Found again each time: an undo brings the scene back as a new object.
    const auto centre = [&] { return document.scene(sceneID)->findLayer(headlineID)->textLayer()->center.get(); };
    ArtboardView* artboard = window->canvas()->artboard(sceneID);
    ASSERT_TRUE(artboard);
    ASSERT_TRUE(historySettled(*window));
    const DocumentRecord before = makeRecord(document);
    const glm::vec2 start = centre();
    int historyKeys = 0;
    QObject::connect(controller.undoAction(), &QAction::triggered, [&] { ++historyKeys; });
    QObject::connect(controller.redoAction(), &QAction::triggered, [&] { ++historyKeys; });

    const double zoom = artboard->zoom();
    const QPoint press = artboard->input()->mapToGlobal(QPoint(int(start.x * zoom), int(start.y * zoom)));
    input.moveTo(press);
    spinUntil([] { return false; }, 50);
    input.setPressed(true);
    for (int step = 1; step <= 4; ++step)
        input.moveTo(press + QPoint(5 * step, 3 * step));
    ASSERT_TRUE(spinUntil([&] { return centre() != start && artboard->input()->isMoving(); }));
    // The history has heard of the drag: an Undo now would have a step to take.
    ASSERT_TRUE(spinUntil([&] { return window->history()->isBurstOpen(); }));
    const glm::vec2 halfway = centre();

    constexpr unsigned long zKey = 0x7a, shiftKey = 0xffe1;
    input.pressKeys({ XServerInput::controlKey, zKey });
    ASSERT_TRUE(spinUntil([&] { return historyKeys == 1; }));
    drainEvents();
    EXPECT_EQ(centre(), halfway) << "undo with the button held";
    input.pressKeys({ XServerInput::controlKey, shiftKey, zKey });
    ASSERT_TRUE(spinUntil([&] { return historyKeys == 2; }));
    drainEvents();
    EXPECT_EQ(centre(), halfway) << "redo with the button held";

    for (int step = 5; step <= 8; ++step)
        input.moveTo(press + QPoint(5 * step, 3 * step));
    input.setPressed(false);
    ASSERT_TRUE(spinUntil([&] { return !artboard->input()->isMoving(); }));
    const glm::vec2 end = centre();
    EXPECT_NE(end, halfway) << "the rest of the drag moved nothing";

    ASSERT_TRUE(historySettled(*window));
    input.pressKeys({ XServerInput::controlKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return makeRecord(document) == before; })) << "one Undo takes back the whole drag";
    input.pressKeys({ XServerInput::controlKey, shiftKey, zKey });
    EXPECT_TRUE(spinUntil([&] { return centre() == end; }));
    window->close();
    drainEvents();
}
