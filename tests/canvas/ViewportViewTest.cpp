#include "ViewportFixture.h"
#include "canvas/ViewportCoordinator.h"
#include "canvas/ViewportView.h"
#include "platform/gpu/Device.h"
#include "support/GPUTest.h"
#include "support/OverlongTexts.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tolvo {
namespace {

constexpr double zoom = 0.1;

class ViewportViewTest : public test::GPUTest {
protected:
    test::ViewportProject project;

    std::unique_ptr<ViewportView> makeView(int index, std::optional<Rect> region = std::nullopt)
    {
        const SceneSize size = project.scene(index)->size.get();
        auto view = std::make_unique<ViewportView>(*project.document, project.scene(index)->id,
            region.value_or(Rect(0, 0, double(size.width), double(size.height))), zoom);
        view->resize(int(size.width * zoom), int(size.height * zoom));
        view->show();
        return view;
    }

    static bool idle(ViewportView& view)
    {
        return test::spinUntil([&] {
            return !view.isWaitingForSize() && !view.session().isRendering() && !view.session().hasWaitingRequest();
        }, 20000);
    }
};

TEST_F(ViewportViewTest, DrawsItsRegionAtTheScreensPixelRatioAndKeepsTheOldPictureUntilTheNewOneIsDrawn)
{
    const auto view = makeView(0);
    ASSERT_TRUE(idle(*view));
    const QImage& first = view->session().picture();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    EXPECT_EQ(first.size(), QSize(132, 287));
    EXPECT_EQ(view->session().renderCount(), 1);
    EXPECT_TRUE(view->message().isEmpty());

    // The top half: the old picture stays on screen until the new region has been drawn.
    view->setRegion(Rect(0, 0, 1320, 1434));
    EXPECT_EQ(view->session().pictureRegion(), Rect(0, 0, 1320, 2868));
    ASSERT_TRUE(idle(*view));
    EXPECT_EQ(view->session().pictureRegion(), Rect(0, 0, 1320, 1434));

    // A new pixel size waits until the zoom stops changing.
    view->setZoom(0.15);
    view->setZoom(0.2);
    EXPECT_FALSE(view->session().isRendering());
    ASSERT_TRUE(test::spinUntil([&] { return view->session().picture().width() == 264; }, 20000));
    EXPECT_EQ(view->session().picture().height(), 287);
    EXPECT_EQ(view->session().renderCount(), 3);
}

// A headline that a pasted paragraph made far longer than its box: the live picture is drawn,
// without a failure shown in its place.
TEST_F(ViewportViewTest, DrawsScenesWithTextsFarLongerThanTheirBox)
{
    const auto view = makeView(0);
    ASSERT_TRUE(idle(*view));
    for (const std::string& overlong : test::overlongTexts()) {
        SCOPED_TRACE(overlong.size());
        TextContent content = project.headline(0).content.get();
        content.text = overlong;
        project.headline(0).content.set(content);
        const int before = view->session().renderCount();
        ASSERT_TRUE(test::spinUntil([&] { return view->session().renderCount() > before; }, 20000));
        ASSERT_TRUE(idle(*view));
        EXPECT_TRUE(view->message().isEmpty()) << view->message().toStdString();
        EXPECT_FALSE(view->session().picture().isNull());
    }
}

TEST_F(ViewportViewTest, RendersOnlyWhatChangedAndFollowsTheScenesAnUndoBringsBack)
{
    const auto first = makeView(0);
    const auto second = makeView(1);
    ASSERT_TRUE(idle(*first));
    ASSERT_TRUE(idle(*second));
    project.settle();

    project.device(0).transform.set({ { 0.8f, 0, 0 }, {} });
    project.settle();
    ASSERT_TRUE(idle(*first));
    EXPECT_EQ(first->session().renderCount(), 2);
    EXPECT_EQ(second->session().renderCount(), 1);

    // Undo replaces every scene object: the moved scene renders once more, the other keeps its picture.
    project.undoManager->undo();
    test::drainEvents();
    ASSERT_TRUE(idle(*first));
    EXPECT_EQ(first->session().renderCount(), 3);
    EXPECT_EQ(second->session().renderCount(), 1);
    EXPECT_FALSE(second->session().picture().isNull());

    // The view watches the scene object the undo brought.
    project.device(1).transform.set({ { -0.8f, 0, 0 }, {} });
    test::drainEvents();
    ASSERT_TRUE(idle(*second));
    EXPECT_EQ(second->session().renderCount(), 2);
}

TEST_F(ViewportViewTest, OneRenderInFlightAndOneWaiting)
{
    const auto view = makeView(0);
    ViewportSession& session = view->session();
    // The first render starts once the view knows its size, which may take a turn of the loop
    // when another window of the process was shown before.
    ASSERT_TRUE(test::spinUntil([&] { return session.isRendering(); }));
    for (double top : { 100.0, 200.0, 300.0 })
        session.render({ Rect(0, top, 1320, 2000), 132, 200, 1 });
    EXPECT_EQ(session.renderCount(), 1);
    EXPECT_TRUE(session.hasWaitingRequest());
    ASSERT_TRUE(idle(*view));
    // The first picture, then the newest request; the ones it replaced are never drawn.
    EXPECT_EQ(session.renderCount(), 2);
    EXPECT_EQ(session.pictureRegion(), Rect(0, 300, 1320, 2000));
}

TEST_F(ViewportViewTest, AScrolledAwaySceneLetsGoOfItsRenderer)
{
    const auto view = makeView(0);
    ASSERT_TRUE(idle(*view));
    EXPECT_TRUE(view->session().hasRenderer());
    view->setRegion(std::nullopt);
    EXPECT_FALSE(view->session().hasRenderer());
    // A small picture stays for when the scene comes back.
    EXPECT_FALSE(view->session().picture().isNull());
    // Back on screen with nothing changed, the picture it kept is still right.
    view->setRegion(Rect(0, 0, 1320, 2868));
    ASSERT_TRUE(idle(*view));
    EXPECT_EQ(view->session().renderCount(), 1);
    project.device(0).transform.set({ { 0.5f, 0, 0 }, {} });
    test::drainEvents();
    ASSERT_TRUE(idle(*view));
    EXPECT_TRUE(view->session().hasRenderer());
    EXPECT_EQ(view->session().renderCount(), 2);
}

TEST_F(ViewportViewTest, OnlyTheScenesDrawnMostRecentlyKeepTheirRenderers)
{
    std::vector<std::unique_ptr<ViewportSession>> sessions;
    const UUID id = project.scene(0)->id;
    for (std::size_t index = 0; index < ViewportSession::keptRenderers + 2; ++index) {
        sessions.push_back(std::make_unique<ViewportSession>(
            [&] { return std::optional<RenderScene>(RenderScene::from(*project.document->scene(id))); }));
        sessions.back()->render({ Rect(0, 0, 1320, 2868), 33, 72, 1 });
    }
    ASSERT_TRUE(test::spinUntil([&] {
        return std::none_of(sessions.begin(), sessions.end(), [](const auto& s) { return s->isRendering() || s->hasWaitingRequest(); });
    }, 30000));
    const auto holding = std::count_if(sessions.begin(), sessions.end(), [](const auto& s) { return s->hasRenderer(); });
    EXPECT_EQ(std::size_t(holding), ViewportSession::keptRenderers);
    EXPECT_FALSE(sessions.front()->hasRenderer());
    EXPECT_TRUE(sessions.back()->hasRenderer());
    // Every session keeps its picture.
    for (const auto& session : sessions)
        EXPECT_FALSE(session->picture().isNull());
}

TEST(ViewportView, WithoutAGPUTheArtboardSaysSo)
{
    test::ViewportProject project;
    ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
    ViewportView view(*project.document, project.scene(0)->id, Rect(0, 0, 1320, 2868), zoom);
    view.resize(132, 287);
    view.show();
    // The render thread answers in a later turn of the event loop.
    ASSERT_TRUE(test::spinUntil([&] { return !view.message().isEmpty(); }, 20000));
    ViewportSession::setDeviceSource({});
    EXPECT_EQ(view.message(), QStringLiteral("This computer has no OpenGL-capable GPU."));
    EXPECT_TRUE(view.session().picture().isNull());
    const QImage shot = view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

} // namespace
} // namespace tolvo
