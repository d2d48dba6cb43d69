/*
 * Follows a ruler guide through a whole save and reopen. A default project is written to disk,
 * opened in a real window, given a guide by dragging from the top ruler, and that guide is moved,
 * saved and closed. A second controller then opens the same path, so what it shows can only come
 * from the file. The position after the move is the one value carried across.
 */
#include "app/DocumentController.h"
#include "app/ProjectWindow.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasRulersView.h"
#include "canvas/CanvasView.h"
#include "model/MockupDocument.h"
#include "persistence/TolvoPackage.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/PackageWriter.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
namespace fs = std::filesystem;

namespace {

// Goes from canvas to view to top-level window coordinates, because the mouse events are sent to
// the window's QWindow and not to the canvas widget.
QPoint inCanvas(const ProjectWindow& window, Point canvasPoint)
{
    const Point p = window.camera().canvasToView(canvasPoint);
    const QPoint local(int(std::lround(p.x)), int(std::lround(p.y)));
    return window.canvas()->mapTo(window.canvas()->window(), local);
}

void drag(QWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 4);
        test::drainEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    test::drainEvents();
}

} // namespace

TEST(CanvasRulersProject, AGuideDraggedOutOfTheRulerAndMovedIsSavedAndReopened)
{
    test::TemporaryDirectory temp;
    // Points the standard defaults at a file in the temporary directory, so the test leaves the
    // user's settings alone. The rulers are switched on before the window opens because the first
    // drag starts on them.
    UserDefaults::useFileForStandard(temp.path() / "defaults.ini");
    UserDefaults::standard().setBool("canvas.rulers", true);
    const fs::path path = temp.path() / "Launch.tolvo";
    {
        MockupDocument document;
        writePackage(TolvoPackage::fromDocument(document).makeFileWrapper(), path);
    }

    double movedTo = 0;
    {
        DocumentController controller;
        QPointer<ProjectWindow> window = controller.openDocument(path);
        ASSERT_TRUE(window);
        window->resize(1200, 800);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        test::drainEvents();
        ASSERT_TRUE(window->canvas()->rulers()->isVisible());

        MockupScene& scene = *window->document()->scenes.get().front();
        QWindow* handle = window->windowHandle();
        const QPoint ruler = window->canvas()->mapTo(window, QPoint(window->canvas()->width() / 2, 10));
        drag(handle, ruler, inCanvas(*window, { 300, 900 }));
        ASSERT_EQ(scene.rulerGuides.get().size(), 1u);
        const SceneGuide guide = scene.rulerGuides.get().front();
        EXPECT_EQ(guide.axis, SnapGuide::Axis::horizontal);

        const QPoint onGuide = inCanvas(*window, { 600, guide.position });
        drag(handle, onGuide, onGuide + QPoint(0, 30));
        movedTo = scene.rulerGuides.get().front().position;
        // The drag is 30 view points but the position is in canvas units, so this needs a zoom
        // under 0.6; at 0.25 the guide moves by about 120.
        EXPECT_GT(movedTo, guide.position + 50);
        EXPECT_EQ(movedTo, std::round(movedTo));

        EXPECT_FALSE(window->save());
        window->close();
        // The QPointer turns null once the window is destroyed, which may come after close()
        // returns, so events are spun until then.
        EXPECT_TRUE(test::spinUntil([&] { return window.isNull(); }));
    }

    DocumentController controller;
    QPointer<ProjectWindow> reopened = controller.openDocument(path);
    ASSERT_TRUE(reopened);
    const auto& guides = reopened->document()->scenes.get().front()->rulerGuides.get();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides.front().position, movedTo);
    EXPECT_EQ(guides.front().axis, SnapGuide::Axis::horizontal);
    reopened->close();
    EXPECT_TRUE(test::spinUntil([&] { return reopened.isNull(); }));
}
