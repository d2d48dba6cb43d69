/*
 * Checks a camera that maps a canvas point to the view by multiplying it by the zoom and adding
 * the offset. Zooming, panning and fitting are judged by the zoom and offset they leave behind and
 * by whether they count as navigation by the user. The later tests also set a view size and ask
 * which part of a scene, in canvas coordinates, is to be rendered.
 */
#include "canvas/CanvasCamera.h"

#include "support/ChangeCounter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace tolvo;

namespace {

// With the default view size the camera has an empty view, for which fitting changes nothing and
// no region is rendered.
std::unique_ptr<CanvasCamera> cameraAt(double zoom, Point offset = {}, Size view = {})
{
    auto camera = std::make_unique<CanvasCamera>();
    camera->setZoom(zoom);
    camera->setOffset(offset);
    camera->setViewSize(view);
    return camera;
}

} // namespace

TEST(CanvasCamera, MapsBetweenCanvasAndView)
{
    CanvasCamera camera;
    camera.setZoom(0.5);
    camera.setOffset({ 10, -20 });
    EXPECT_EQ(camera.canvasToView({ 100, 100 }), (Point { 60, 30 }));
    EXPECT_EQ(camera.viewToCanvas({ 60, 30 }), (Point { 100, 100 }));
}

TEST(CanvasCamera, ZoomsAboutTheAnchorWithinItsLimits)
{
    {
        CanvasCamera camera;
        // From the initial zoom of 0.25 the anchor lies over canvas point 400. At 0.5 that point
        // maps to 200, so the offset must become 100 − 200 = −100 to keep it under the anchor.
        camera.zoomBy(2, { 100, 100 });
        EXPECT_EQ(camera.zoom(), 0.5);
        EXPECT_EQ(camera.offset(), (Point { -100, -100 }));
        EXPECT_TRUE(camera.hasUserNavigated());
    }
    {
        CanvasCamera camera;
        camera.setZoom(0.03);
        camera.setOffset({ 7, 9 });
        // The zoom can't go lower here, so the offset must stay too: moving it by the requested
        // factor would make the canvas drift.
        camera.zoomBy(0.5, { 300, 200 });
        EXPECT_EQ(camera.zoom(), 0.03);
        EXPECT_NEAR(camera.offset().x, 7, 1e-9);
        EXPECT_NEAR(camera.offset().y, 9, 1e-9);
    }
    {
        CanvasCamera camera;
        camera.setZoom(0.5);
        camera.zoomBy(10, { 0, 0 });
        EXPECT_EQ(camera.zoom(), 2.0);
    }
}

TEST(CanvasCamera, PanMarksNavigationAndAlwaysNotifies)
{
    CanvasCamera camera;
    test::ChangeCounter offsets([&] { (void)camera.offset(); });
    camera.panBy(3, -5);
    // A pan by nothing still notifies, which is why two changes are counted below.
    camera.panBy(0, 0);
    EXPECT_EQ(camera.offset(), (Point { 3, -5 }));
    EXPECT_EQ(offsets.count(), 2);
    EXPECT_TRUE(camera.hasUserNavigated());

    // Setters notify only on a real change.
    test::ChangeCounter zooms([&] { (void)camera.zoom(); (void)camera.viewSize(); });
    camera.setZoom(0.25);
    camera.setViewSize({ 0, 0 });
    EXPECT_EQ(zooms.count(), 0);
    camera.setViewSize({ 0, 1 });
    EXPECT_EQ(zooms.count(), 1);
}

TEST(CanvasCamera, FitsWithoutMagnifyingAndCentres)
{
    auto owned = cameraAt(0.25, {}, { 1080, 1100 });
    CanvasCamera& camera = *owned;
    // The insets are 44 above, 56 below and 40 on each side, leaving exactly 1000 × 1000 points.
    camera.zoomToFit(Rect(0, 0, 1000, 1000), 44, 56, 40);
    EXPECT_EQ(camera.zoom(), 1.0);
    EXPECT_EQ(camera.offset(), (Point { 40, 44 }));
    EXPECT_FALSE(camera.hasUserNavigated());

    camera.setViewSize({ 2080, 2100 });
    // 2000 × 2000 points are free, but the zoom stops at 1. Half of the spare 1000 goes before the
    // content: 40 + 500 and 44 + 500.
    camera.zoomToFit(Rect(0, 0, 1000, 1000), 44, 56, 40);
    EXPECT_EQ(camera.zoom(), 1.0);
    EXPECT_EQ(camera.offset(), (Point { 540, 544 }));

    // A row of scenes wider than the view fits by width.
    camera.setViewSize({ 1280, 800 });
    // Width allows 1200 / 3000 = 0.4 and height 700 / 1000 = 0.7; the smaller wins.
    camera.zoomToFit(Rect(100, 0, 3000, 1000), 44, 56, 40);
    EXPECT_DOUBLE_EQ(camera.zoom(), 1200.0 / 3000);
    EXPECT_DOUBLE_EQ(camera.canvasToView({ 1600, 500 }).x, 640);
    EXPECT_DOUBLE_EQ(camera.canvasToView({ 1600, 500 }).y, 44 + 700.0 / 2);
}

TEST(CanvasCamera, FitDoesNothingWithoutAViewOrContent)
{
    auto owned = cameraAt(0.4, { 3, 4 });
    CanvasCamera& camera = *owned;
    camera.zoomToFit(Rect(0, 0, 100, 100), 44, 56, 40);
    camera.setViewSize({ 800, 600 });
    camera.zoomToFit(Rect::null(), 44, 56, 40);
    camera.zoomToFit(Rect(0, 0, 0, 100), 44, 56, 40);
    EXPECT_EQ(camera.zoom(), 0.4);
    EXPECT_EQ(camera.offset(), (Point { 3, 4 }));
}

TEST(CanvasCamera, RendersSmallScenesWhole)
{
    auto owned = cameraAt(0.25, {}, { 1200, 800 });
    CanvasCamera& camera = *owned;
    EXPECT_EQ(camera.renderRegion(Rect(0, 0, 1290, 2796)), Rect(0, 0, 1290, 2796));
    EXPECT_EQ(cameraAt(0.25)->renderRegion(Rect(0, 0, 1290, 2796)), std::nullopt);
}

TEST(CanvasCamera, RendersAStepSnappedPartOfALargeScene)
{
    auto owned = cameraAt(2, { -300, -900 }, { 1000, 800 });
    CanvasCamera& camera = *owned;
    const auto region = camera.renderRegion(Rect(0, 0, 1290, 2796));
    ASSERT_TRUE(region);
    EXPECT_EQ(std::fmod(region->minX(), 64), 0);
    EXPECT_EQ(std::fmod(region->minY(), 64), 0);
    EXPECT_EQ(std::fmod(region->width(), 64), 0);
    EXPECT_EQ(std::fmod(region->height(), 64), 0);
    // It covers the view grown by 48 points: canvas x 126 … 674, y 426 … 874.
    EXPECT_LE(region->minX(), 126);
    EXPECT_GE(region->maxX(), 674);
    EXPECT_LE(region->minY(), 426);
    EXPECT_GE(region->maxY(), 874);

    // At the right edge the region is clipped to the scene.
    camera.setOffset({ -2000, -900 });
    const auto edge = camera.renderRegion(Rect(0, 0, 1290, 2796));
    ASSERT_TRUE(edge);
    // 1290 is no multiple of 64, so clipping takes precedence over snapping.
    EXPECT_EQ(edge->maxX(), 1290);
}

TEST(CanvasCamera, SkipsScenesWellOutsideTheView)
{
    auto owned = cameraAt(1, {}, { 800, 600 });
    CanvasCamera& camera = *owned;
    // Scene 100 wide ending 49 / 47 points left of the view.
    EXPECT_EQ(camera.renderRegion(Rect(-149, 0, 100, 100)), std::nullopt);
    EXPECT_TRUE(camera.renderRegion(Rect(-147, 0, 100, 100)));
}
