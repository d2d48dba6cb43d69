/*
 * Tests the rulers view alone, in a plain window over a widget that counts the presses reaching
 * it. A drag from the top strip makes a horizontal guide and one from the left strip a vertical
 * guide. While the button is down only the preview changes; the scene gets its guide when the drag
 * ends, by a release or by the window losing activation. Expected positions follow from canvas =
 * (view - offset) / zoom, rounded to a whole unit.
 */
#include "PressRecorder.h"
#include "canvas/CanvasRulersView.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tolvo;

namespace {

using test::PressRecorder;

std::shared_ptr<MockupScene> makeScene(const char* name, Point position)
{
    auto scene = std::make_shared<MockupScene>(name, position);
    scene->size.set(SceneSize { 600, 800 });
    return scene;
}

// A canvas of 800 × 600 points at zoom 0.25 with its origin at (100, 40): open scene at canvas
// (0, 0), a locked one at (800, 0) and a hidden one at (1600, 0), each 600 × 800, so on screen
// 150 × 200 at x = 100, 300 and 500. Guides are hidden at first.
struct Canvas {
    // The order of the members matters: each is built from those before it. The window comes after
    // the document, camera and preferences, so it is destroyed first and takes the rulers view
    // with it while the objects that view was given still exist.
    test::TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "defaults.ini" };
    CanvasPreferences preferences { defaults };
    std::shared_ptr<MockupScene> open = makeScene("Open", { 0, 0 });
    std::shared_ptr<MockupScene> locked = makeScene("Locked", { 800, 0 });
    std::shared_ptr<MockupScene> hidden = makeScene("Hidden", { 1600, 0 });
    MockupDocument document { MockupDocument::SceneList { open, locked, hidden } };
    CanvasCamera camera;
    QWidget window;
    PressRecorder* below = nullptr;
    CanvasRulersView* rulers = nullptr;

    Canvas()
    {
        locked->isLocked.set(true);
        hidden->isVisible.set(false);
        preferences.setShowsGuides(false);
        camera.setZoom(0.25);
        camera.setOffset({ 100, 40 });
        window.resize(800, 600);
        // Both widgets are children of the window, which deletes them. The rulers view is made
        // second and so lies on top, covering the recorder completely.
        below = new PressRecorder(&window);
        below->setGeometry(window.rect());
        rulers = new CanvasRulersView(document, camera, preferences, &window);
        rulers->setGeometry(window.rect());
        window.show();
        // An ASSERT macro returns from the function on failure and cannot be used in a
        // constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // With release set to false the button stays down at the target, so a test can look at the
    // preview in mid-drag and must end the drag itself.
    void dragFromRuler(QPoint from, QPoint to, bool release = true)
    {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QTest::mouseMove(window.windowHandle(), from + (to - from) * step / 4);
            test::drainEvents();
        }
        if (release) {
            QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, to);
            test::drainEvents();
        }
    }
};

} // namespace

TEST(CanvasRulersView, DraggingOntoASceneAddsAGuideAtTheNearestPixelAndShowsGuides)
{
    Canvas canvas;
    canvas.camera.setZoom(0.3);
    // From the top strip to view (170, 63): canvas (233.3, 76.7) in the open scene.
    canvas.dragFromRuler({ 400, 10 }, { 170, 63 }, false);
    ASSERT_TRUE(canvas.rulers->newGuide());
    const RulerGuidePreview& preview = canvas.rulers->preview();
    ASSERT_TRUE(preview.guide);
    EXPECT_EQ(preview.label, 77);
    // The line is drawn at the rounded position, 40 + 77 * 0.3 = 63.1, not at the pointer's 63. It
    // spans the scene's width on screen, from 100 to 100 + 600 * 0.3 = 280.
    EXPECT_DOUBLE_EQ(preview.guide->from.y, 40 + 77 * 0.3);
    EXPECT_DOUBLE_EQ(preview.guide->from.x, 100);
    EXPECT_DOUBLE_EQ(preview.guide->to.x, 280);
    ASSERT_EQ(preview.leaders.size(), 1u);
    // The preview must not touch the model before the release.
    EXPECT_TRUE(canvas.open->rulerGuides.get().empty());

    QTest::mouseRelease(canvas.window.windowHandle(), Qt::LeftButton, {}, { 170, 63 });
    test::drainEvents();
    ASSERT_EQ(canvas.open->rulerGuides.get().size(), 1u);
    const SceneGuide guide = canvas.open->rulerGuides.get().front();
    EXPECT_EQ(guide.axis, SnapGuide::Axis::horizontal);
    EXPECT_EQ(guide.position, 77);
    EXPECT_TRUE(canvas.preferences.showsGuides());
    EXPECT_TRUE(canvas.defaults.boolValue("canvas.guides"));
    EXPECT_FALSE(canvas.rulers->newGuide());
    EXPECT_FALSE(canvas.rulers->preview().guide);

    // From the left strip: a vertical guide (view x 141 is canvas x 136.7).
    canvas.dragFromRuler({ 10, 300 }, { 141, 150 });
    ASSERT_EQ(canvas.open->rulerGuides.get().size(), 2u);
    EXPECT_EQ(canvas.open->rulerGuides.get().back().axis, SnapGuide::Axis::vertical);
    EXPECT_EQ(canvas.open->rulerGuides.get().back().position, 137);
    EXPECT_EQ(canvas.below->presses, 0);
}

TEST(CanvasRulersView, DraggingOntoALockedHiddenOrEmptyPlaceAddsNothing)
{
    // In order: inside the locked scene, inside the hidden one, right of all three (the last ends
    // at x = 650), and under the open scene, whose bottom edge is at y = 40 + 800 * 0.25 = 240.
    for (const QPoint to : { QPoint { 350, 100 }, QPoint { 550, 100 }, QPoint { 700, 400 }, QPoint { 120, 300 } }) {
        SCOPED_TRACE(to.x());
        Canvas canvas;
        canvas.dragFromRuler({ 400, 10 }, to, false);
        const RulerGuidePreview& preview = canvas.rulers->preview();
        EXPECT_FALSE(preview.guide);
        EXPECT_FALSE(preview.label);
        ASSERT_TRUE(preview.strayGuide);
        // With no scene to take the guide, the stray line runs across the full 800 points of the
        // view at the pointer's height.
        EXPECT_EQ(preview.strayGuide->from, (Point { 0, double(to.y()) }));
        EXPECT_EQ(preview.strayGuide->to, (Point { 800, double(to.y()) }));
        QTest::mouseRelease(canvas.window.windowHandle(), Qt::LeftButton, {}, to);
        test::drainEvents();
        for (const auto& scene : canvas.document.scenes.get())
            EXPECT_TRUE(scene->rulerGuides.get().empty());
        EXPECT_FALSE(canvas.preferences.showsGuides());
    }
}

TEST(CanvasRulersView, AClickOnAStripIsNoDragAndTheCanvasBeyondTheStripsStaysReachable)
{
    Canvas canvas;
    // One point each way is too short to count as a drag, though the strip still takes the press.
    canvas.dragFromRuler({ 170, 10 }, { 171, 11 });
    EXPECT_TRUE(canvas.open->rulerGuides.get().empty());
    EXPECT_FALSE(canvas.rulers->newGuide());
    EXPECT_EQ(canvas.rulers->cursor().shape(), Qt::SplitVCursor);
    QTest::mouseMove(canvas.window.windowHandle(), { 10, 200 });
    EXPECT_EQ(canvas.rulers->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(canvas.below->presses, 0);

    // This point is past both strips, so the press goes through the rulers view to the widget
    // below it.
    QTest::mouseClick(canvas.window.windowHandle(), Qt::LeftButton, {}, { 170, 63 });
    EXPECT_EQ(canvas.below->presses, 1);
}

TEST(CanvasRulersView, ASceneFarOutOnTheCanvasStillPaints)
{
    Canvas canvas;
    // At zoom 0.25 the offset below brings this corner back to the view's origin: 1e20 * 0.25 -
    // 2.5e19 = 0. The position is too large for a 64-bit integer, and doubles of this size lie
    // 16384 apart, so adding the scene's width of 600 leaves the value unchanged. Painting has to
    // finish all the same.
    canvas.open->position.set({ 1e20, -1e20 });
    canvas.document.selectScene(*canvas.open);
    canvas.camera.setOffset({ -2.5e19, 2.5e19 });
    test::drainEvents();
    const QImage picture = canvas.rulers->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

TEST(CanvasRulersView, ADragThatLosesItsReleaseEndsAsReleased)
{
    Canvas canvas;
    canvas.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas.window));
    canvas.dragFromRuler({ 400, 10 }, { 170, 63 }, false);
    ASSERT_TRUE(canvas.rulers->newGuide());
    // A second top-level window takes the activation while the button is still held, so the first
    // window gets no release for this drag.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    test::drainEvents();
    EXPECT_FALSE(canvas.rulers->newGuide());
    EXPECT_FALSE(canvas.rulers->preview().guide);
    ASSERT_EQ(canvas.open->rulerGuides.get().size(), 1u);
    // The zoom is 0.25 here, so view y 63 is canvas (63 - 40) / 0.25 = 92.
    EXPECT_EQ(canvas.open->rulerGuides.get().front().position, 92);
    // A release that arrives after the drag has ended must not add a second guide.
    QTest::mouseRelease(canvas.window.windowHandle(), Qt::LeftButton, {}, { 170, 63 });
    test::drainEvents();
    EXPECT_EQ(canvas.open->rulerGuides.get().size(), 1u);
}
