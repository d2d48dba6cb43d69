#include "ModesFixture.h"
#include "app/ProjectWindow.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasView.h"
#include "canvas/ForkedLayerOutline.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeCanvasBanner.h"
#include "model/DeviceLayer.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/TolvoPackage.h"
#include "platform/document/PackageWriter.h"
#include "platform/document/UndoManager.h"
#include "ui/ScriptedDialogs.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace tolvo;
using namespace tolvo::test;

namespace {

QPoint pointInWindow(const ProjectWindow& window, const MockupScene& scene, glm::vec2 scenePoint)
{
    const Point p = window.camera().canvasToView({ scene.position.get().x + scenePoint.x, scene.position.get().y + scenePoint.y });
    return window.canvas()->mapTo(window.canvas()->window(), QPoint(int(std::lround(p.x)), int(std::lround(p.y))));
}

void dragInWindow(QWindow* window, QPoint from, QPoint to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 4);
        drainEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    drainEvents();
}

} // namespace

// A project saved in DE reopens in DE. A canvas drag of a layer that follows the EN layout used
// to be dropped silently; now the window asks, and confirming with the box ticked customizes the
// layer (outlined, under the DE badge) and stops the question, so a nudge of another layer
// customizes it at once. Back in EN, saved and reopened, the project is as it was left.
TEST(ModesEndToEnd, ACanvasEditInAnotherModeAsksOnceThenCustomizesAndIsSavedAsLeft)
{
    ModesFixture project;
    ScriptedDialogs dialogs;
    TemporaryDirectory folder;
    const auto path = folder.path() / "Launch.tolvo";
    writePackage(TolvoPackage::fromDocument(*project.document).makeFileWrapper(), path);
    const UUID headlineID = project.headlineID;
    const UUID deviceID = project.deviceID;
    const UUID de = project.de;

    DocumentRecord recordLeft;
    {
        QPointer<ProjectWindow> window = ProjectWindow::open(path);
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        drainEvents();
        MockupDocument& document = *window->document();
        ASSERT_EQ(document.modes->activeMode().name, "DE");
        MockupScene& scene = *document.scenes.peek()[0];
        const auto headline = [&] { return scene.findLayer(headlineID)->textLayer(); };
        const auto device = [&] { return scene.findLayer(deviceID)->deviceLayer(); };
        const glm::vec2 before = headline()->center.get();
        const QPoint from = pointInWindow(*window, scene, before);

        dragInWindow(window->windowHandle(), from, from + QPoint(40, 0));
        ASSERT_TRUE(dialogs.hasPending());
        EXPECT_EQ(dialogs.pending().title, "Customize “Title” for DE?");
        ASSERT_EQ(dialogs.pending().messageRequest.buttons.size(), 2u);
        EXPECT_EQ(dialogs.pending().messageRequest.buttons[0].title, "Customize for DE");
        EXPECT_TRUE(dialogs.pending().messageRequest.offersSuppression);
        // The dropped edit is not replayed.
        EXPECT_EQ(headline()->center.get(), before);
        EXPECT_FALSE(scene.hasFork(headlineID, de));
        dialogs.answerMessage({ 0, true });
        drainEvents();
        EXPECT_TRUE(UserDefaults::standard().boolValue(DefaultsKey::skipsForkConfirmation));
        EXPECT_TRUE(scene.hasFork(headlineID, de));
        EXPECT_TRUE(spinUntil([&] { return !window->history()->isBurstOpen() && window->undoManager()->canUndo(); }));
        ArtboardView& artboard = *window->canvas()->artboard(scene.id);
        ASSERT_TRUE(artboard.forkedOutline(headlineID));
        EXPECT_FALSE(artboard.forkedOutline(headlineID)->outlineRect().isNull());
        EXPECT_TRUE(artboard.modeBadge()->isVisible());
        EXPECT_EQ(artboard.modeBadge()->name(), "DE");

        // The drag again moves the customized copy; the EN layout stays.
        dragInWindow(window->windowHandle(), from, from + QPoint(40, 0));
        EXPECT_FALSE(dialogs.hasPending());
        EXPECT_GT(headline()->center.get().x, before.x + 50);
        EXPECT_EQ(scene.findBaseLayer(headlineID)->textLayer()->center.get(), before);

        // Another layer, selected and nudged from the keyboard: customized without a question.
        const glm::vec3 devicePosition = device()->transform.get().position;
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pointInWindow(*window, scene, { 660, 1900 }));
        drainEvents();
        ASSERT_EQ(document.selectedLayerIDs.get(), std::unordered_set<UUID> { deviceID });
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
        drainEvents();
        EXPECT_FALSE(dialogs.hasPending());
        EXPECT_TRUE(scene.hasFork(deviceID, de));
        EXPECT_NE(device()->transform.get().position, devicePosition);
        EXPECT_TRUE(artboard.forkedOutline(deviceID));

        // Back to EN from the banner: the default layout, no badge, no outlines.
        QTest::mouseClick(window->canvas()->modeBanner()->backButton(), Qt::LeftButton);
        drainEvents();
        EXPECT_TRUE(document.modes->isBaseModeActive());
        EXPECT_EQ(headline()->center.get(), before);
        EXPECT_FALSE(artboard.modeBadge()->isVisible());
        EXPECT_FALSE(artboard.forkedOutline(headlineID));
        EXPECT_FALSE(window->save());
        recordLeft = makeRecord(document);
        window->close();
        EXPECT_TRUE(spinUntil([&] { return window.isNull(); }));
    }

    QPointer<ProjectWindow> reopened = ProjectWindow::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(makeRecord(*reopened->document()), recordLeft);
    EXPECT_TRUE(reopened->document()->modes->isBaseModeActive());
    EXPECT_TRUE(reopened->document()->scenes.peek()[0]->hasFork(headlineID, de));
    delete reopened.data();
}
