#include "CanvasFixture.h"

#include "canvas/ArtboardMarquee.h"
#include "canvas/InlineTextEditor.h"
#include "canvas/LayerSelectionOutline.h"
#include "canvas/SnapGuideLines.h"
#include "canvas/TextFrameHandles.h"
#include "canvas/ViewportInputView.h"
#include "canvas/ViewportView.h"
#include "model/LayerProjection.h"
#include "model/TextLayer.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tolvo;
using test::CanvasFixture;

namespace {

// A scene's stack with a headline on top of its device.
SceneLayer addHeadline(MockupDocument& document, MockupScene& scene)
{
    auto text = scene.makeTextLayer();
    document.addLayer(SceneLayer(text), scene);
    return SceneLayer(text);
}

// A widget's children, bottom to top.
std::vector<QWidget*> stack(QWidget* artboard)
{
    std::vector<QWidget*> children;
    for (QObject* child : artboard->children()) {
        if (child->isWidgetType())
            children.push_back(static_cast<QWidget*>(child));
    }
    return children;
}

std::ptrdiff_t indexIn(const std::vector<QWidget*>& children, QWidget* widget)
{
    return std::find(children.begin(), children.end(), widget) - children.begin();
}

} // namespace

TEST(ArtboardView, StacksItsChildrenInTheirPlacesAndKeepsThemCovering)
{
    CanvasFixture f({ { 0, 0 } });
    MockupScene& scene = f.scene(0);
    const SceneLayer headline = addHeadline(*f.document, scene);
    f.document->selectLayer(headline, scene);
    test::drainEvents();
    ArtboardView* artboard = f.artboard(0);
    ASSERT_TRUE(artboard->selectionOutline(headline.id()));
    ASSERT_TRUE(artboard->textHandles());

    const auto children = stack(artboard);
    const std::vector<QWidget*> expected { artboard->viewport(), artboard->input(), artboard->sceneOutline(),
        artboard->selectionOutline(headline.id()), artboard->marquee(), artboard->snapLines() };
    for (std::size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(indexIn(children, expected[i - 1]), indexIn(children, expected[i])) << i;
    for (QWidget* child : children)
        EXPECT_EQ(child->geometry(), artboard->rect());
    // The text handles lie on the canvas over the artboard and a margin around it, under the title.
    TextFrameHandles* handles = artboard->textHandles();
    const int margin = TextFrameHandles::margin;
    EXPECT_EQ(handles->parentWidget(), f.view.get());
    EXPECT_EQ(handles->geometry(), artboard->geometry().adjusted(-margin, -margin, margin, margin));
    const auto onCanvas = stack(f.view.get());
    EXPECT_LT(indexIn(onCanvas, artboard), indexIn(onCanvas, handles));
    EXPECT_LT(indexIn(onCanvas, handles), indexIn(onCanvas, artboard->titleBar()));

    // The viewport follows the zoom and the render region.
    EXPECT_EQ(artboard->viewport()->zoom(), f.camera.zoom());
    EXPECT_EQ(artboard->viewport()->region(), artboard->renderRegion());

    // A zoom reaches every overlay, and they keep covering the artboard.
    f.camera.zoomBy(2, { 100, 100 });
    test::drainEvents();
    EXPECT_EQ(artboard->selectionOutline(headline.id())->zoom(), f.camera.zoom());
    EXPECT_EQ(artboard->textHandles()->zoom(), f.camera.zoom());
    EXPECT_EQ(artboard->input()->geometry(), artboard->rect());
    EXPECT_EQ(handles->geometry(), artboard->geometry().adjusted(-margin, -margin, margin, margin));
}

TEST(ArtboardView, HandlesOfABoxOnTheScenesEdgeAreWhole)
{
    CanvasFixture f({ { 0, 0 } });
    MockupScene& scene = f.scene(0);
    const SceneLayer headline = addHeadline(*f.document, scene);
    // The box's top-left corner on the scene's top-left corner.
    TextLayer& text = *headline.textLayer();
    const Rect frame = textLayerFrame(text);
    text.center.set(text.center.get() - glm::vec2(float(frame.minX()), float(frame.minY())));
    f.document->selectLayer(headline, scene);
    test::drainEvents();
    ArtboardView* artboard = f.artboard(0);
    TextFrameHandles* handles = artboard->textHandles();
    ASSERT_TRUE(handles);
    const QPoint corner = artboard->geometry().topLeft();
    const double hit = TextFrameHandles::handleSide + 2 * TextFrameHandles::handlePadding;
    for (int i = 0; i < 8; ++i) {
        const QPointF center = handles->handleCenter(i) + handles->pos();
        const QRectF square(center - QPointF(hit / 2, hit / 2), QSizeF(hit, hit));
        EXPECT_TRUE(QRectF(handles->geometry()).contains(square)) << i;
    }
    // The top-left handle is centred on the scene's corner and takes the press there, outside the
    // artboard as inside it.
    EXPECT_EQ((handles->handleCenter(0) + handles->pos()).toPoint(), corner);
    EXPECT_EQ(f.view->childAt(corner - QPoint(3, 3)), handles);
    EXPECT_EQ(f.view->childAt(corner + QPoint(3, 3)), handles);
}

TEST(ArtboardView, OverlaysFollowTheSelectionAndEditing)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    MockupScene& scene = f.scene(0);
    const SceneLayer device = scene.layers().front();
    const SceneLayer headline = addHeadline(*f.document, scene);
    ArtboardView* artboard = f.artboard(0);

    // Two layers selected: both outlined, no handles.
    f.document->selectLayers({ device, headline }, scene);
    test::drainEvents();
    EXPECT_TRUE(artboard->selectionOutline(device.id()));
    EXPECT_TRUE(artboard->selectionOutline(headline.id()));
    EXPECT_FALSE(artboard->textHandles());
    EXPECT_FALSE(f.artboard(1)->selectionOutline(device.id()));

    // A hidden selected layer is not outlined.
    device.model().isVisible.set(false);
    test::drainEvents();
    EXPECT_FALSE(artboard->selectionOutline(device.id()));
    device.model().isVisible.set(true);

    // One text selected: handles; while it is edited, an editor instead.
    f.document->selectLayer(headline, scene);
    test::drainEvents();
    TextFrameHandles* handles = artboard->textHandles();
    ASSERT_TRUE(handles);
    EXPECT_EQ(handles->layerID(), headline.id());
    LayerSelectionOutline* outline = artboard->selectionOutline(headline.id());
    headline.textLayer()->isEditing.set(true);
    test::drainEvents();
    EXPECT_FALSE(artboard->textHandles());
    ASSERT_TRUE(artboard->inlineEditor(headline.id()));
    // Matched by id, never rebuilt.
    EXPECT_EQ(artboard->selectionOutline(headline.id()), outline);
    headline.textLayer()->isEditing.set(false);
    test::drainEvents();
    EXPECT_FALSE(artboard->inlineEditor(headline.id()));
    EXPECT_TRUE(artboard->textHandles());

    // The selected layer of a locked scene gets no handles.
    scene.isLocked.set(true);
    test::drainEvents();
    EXPECT_FALSE(artboard->textHandles());
    EXPECT_TRUE(artboard->titleBar()->isLocked());
}

TEST(ArtboardView, ShowsTheScenesMarqueeAndSnapLines)
{
    CanvasFixture f({ { 0, 0 } });
    MockupScene& scene = f.scene(0);
    ArtboardView* artboard = f.artboard(0);
    EXPECT_FALSE(artboard->snapLines()->isVisible());
    EXPECT_FALSE(artboard->marquee()->band());

    scene.marquee.set(Rect(100, 200, 400, 300));
    scene.guides.set({ SnapGuide { SnapGuide::Axis::vertical, 660 } });
    test::drainEvents();
    const double z = f.camera.zoom();
    const auto band = artboard->marquee()->band();
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->x(), 100 * z);
    EXPECT_DOUBLE_EQ(band->height(), 300 * z);
    EXPECT_TRUE(artboard->snapLines()->isVisible());
    EXPECT_DOUBLE_EQ(artboard->snapLines()->linePosition(scene.guides.get()[0]), 660 * z);

    scene.marquee.set(std::nullopt);
    scene.guides.set({});
    test::drainEvents();
    EXPECT_FALSE(artboard->marquee()->band());
    EXPECT_FALSE(artboard->snapLines()->isVisible());
}

TEST(ArtboardView, AnotherModeOutlinesEveryScene)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.document->selectScene(f.scene(0));
    test::drainEvents();
    EXPECT_DOUBLE_EQ(f.artboard(0)->sceneOutline()->drawnOpacity(), 0.9);
    EXPECT_DOUBLE_EQ(f.artboard(1)->sceneOutline()->drawnOpacity(), 0);

    f.document->addMode("German", std::nullopt, UUID());
    f.document->stepMode(1);
    test::drainEvents();
    ArtboardOutline* outline = f.artboard(1)->sceneOutline();
    EXPECT_TRUE(outline->isOtherModeShown());
    // Eased in with the mode switch, then drawn at 0.55.
    EXPECT_TRUE(test::spinUntil([&] { return outline->drawnOpacity() == 0.55; }));
    EXPECT_DOUBLE_EQ(f.artboard(0)->sceneOutline()->drawnOpacity(), 0.9);

    f.document->stepMode(1);
    test::drainEvents();
    EXPECT_TRUE(test::spinUntil([&] { return outline->drawnOpacity() == 0; }));
}

TEST(ArtboardView, AFarAwaySceneRendersNothingButKeepsItsTitle)
{
    CanvasFixture f({ { 0, 0 }, { 1500, 0 } });
    f.camera.setHasUserNavigated(true);
    f.camera.setZoom(1);
    f.camera.setOffset({ -1500, 0 });
    test::drainEvents();
    EXPECT_EQ(f.artboard(0)->renderRegion(), std::nullopt);
    EXPECT_EQ(f.artboard(0)->viewport()->region(), std::nullopt);
    EXPECT_TRUE(f.title(0)->isVisible());
    ASSERT_TRUE(f.artboard(1)->renderRegion());
}

TEST(ArtboardView, MovingABoxLeavesNoMarksOfItsHandlesBehind)
{
    CanvasFixture f({ { 0, 0 } });
    MockupScene& scene = f.scene(0);
    const SceneLayer headline = addHeadline(*f.document, scene);
    f.document->selectLayer(headline, scene);
    test::drainEvents();
    ASSERT_TRUE(f.artboard(0)->textHandles());
    // What the window shows (its backing store), and the canvas painted afresh.
    auto shown = [&] { return f.view->screen()->grabWindow(f.view->winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    auto painted = [&] { return f.view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The scene's render comes back from the render thread whenever that thread gets to it (here
    // with the failure of having no device): the two pictures are compared once it has come and
    // the update it asks for has reached the window, or the window would rightly lag behind.
    ViewportSession& render = f.artboard(0)->viewport()->session();
    auto delivered = [&] {
        const bool done = test::spinUntil([&] { return !render.isRendering() && !render.hasWaitingRequest(); });
        test::drainEvents();
        return done;
    };
    ASSERT_TRUE(delivered());
    ASSERT_FALSE(f.artboard(0)->viewport()->message().isEmpty());
    ASSERT_EQ(shown(), painted());
    // The box moves sideways step by step, as the inspector's X slider moves it, until its right
    // handles have left the canvas area the handles cover beside the scene.
    TextLayer& text = *headline.textLayer();
    for (int step = 0; step < 6; ++step) {
        text.center.set(text.center.get() + glm::vec2(37, 0));
        ASSERT_TRUE(delivered());
        EXPECT_EQ(shown(), painted()) << "step " << step;
    }
}
