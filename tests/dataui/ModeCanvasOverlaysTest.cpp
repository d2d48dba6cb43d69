#include "ModesFixture.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ForkedLayerOutline.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeCanvasBanner.h"
#include "model/DeviceLayer.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

namespace {

// The fixture's project with a second scene, on a canvas of 1200 × 800 points.
class ModeCanvasOverlaysTest : public testing::Test, public ModesFixture {
protected:
    ModeCanvasOverlaysTest()
    {
        show(en);
        document->addScene();
        show(de);
        view.resize(1200, 800);
        view.show();
        drainEvents();
    }

    MockupScene& scene(std::size_t index) const { return *document->scenes.peek()[index]; }
    ArtboardView& artboard(std::size_t index) const { return *view.artboard(scene(index).id); }

    TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "canvas.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    CanvasView view { *document, camera, nullptr, &preferences };
};

} // namespace

TEST(ForkedLayerOutlineGeometry, TheFrameIsScaledAboutTheOriginAndGrownByThreePoints)
{
    const Rect outline = forkedLayerOutlineRect(Rect(100, 140, 400, 120), 0.5);
    EXPECT_EQ(outline.width(), 206);
    EXPECT_EQ(outline.height(), 66);
    EXPECT_EQ(outline.midX(), 150);
    EXPECT_EQ(outline.midY(), 100);
    EXPECT_TRUE(forkedLayerOutlineRect(Rect::null(), 0.5).isNull());
}

TEST_F(ModeCanvasOverlaysTest, InAnotherModeTheBannerAndEveryArtboardsBadgeShowAndTheButtonGoesBack)
{
    ModeCanvasBanner& banner = *view.modeBanner();
    ASSERT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.badge()->name(), "DE");
    EXPECT_EQ(banner.textLabel()->text(), "Edits customize single layers · the EN layout stays as it is");
    EXPECT_EQ(banner.backButton()->title(), "Back to EN");
    // Bottom centre, 12 points above the canvas's edge.
    const QRect capsule = banner.capsuleRect().translated(banner.pos());
    EXPECT_EQ(view.height() - capsule.bottom() - 1, 12);
    EXPECT_LE(std::abs(capsule.center().x() - view.width() / 2), 1);

    for (std::size_t i = 0; i < 2; ++i) {
        ModeBadge& badge = *artboard(i).modeBadge();
        EXPECT_TRUE(badge.isVisible());
        EXPECT_EQ(badge.name(), "DE");
        EXPECT_EQ(badge.accessibleName(), "Showing DE");
        EXPECT_EQ(badge.geometry().right(), artboard(i).geometry().right());
        EXPECT_EQ(artboard(i).geometry().top() - badge.geometry().bottom() - 1, ArtboardView::titleGap);
    }
    // A long name keeps its full width.
    document->modes->renameMode(de, "Deutsch (Schweiz) für Fachleute");
    drainEvents();
    EXPECT_GE(artboard(0).modeBadge()->width(), artboard(0).modeBadge()->sizeHint().width());

    QTest::mouseClick(banner.backButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
    EXPECT_FALSE(scene(0).shownModeID.get());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(artboard(0).modeBadge()->isVisible());
}

TEST_F(ModeCanvasOverlaysTest, OnlyVisibleCustomizedLayersAreOutlinedAndOnlyInTheirMode)
{
    EXPECT_FALSE(artboard(0).forkedOutline(headlineID));
    scene(0).forkLayer(headlineID, de);
    scene(0).forkLayer(deviceID, de);
    drainEvents();
    ForkedLayerOutline* outline = artboard(0).forkedOutline(headlineID);
    ASSERT_TRUE(outline);
    const double zoom = artboard(0).zoom();
    const Rect drawn = outline->outlineRect();
    EXPECT_NEAR(drawn.width(), 1100 * zoom + 6, 1e-9);
    EXPECT_NEAR(drawn.midX(), 660 * zoom, 1e-9);
    EXPECT_NEAR(drawn.midY(), 500 * zoom, 1e-9);
    EXPECT_TRUE(outline->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A device pushed behind the camera has no frame, so no line.
    ASSERT_TRUE(artboard(0).forkedOutline(deviceID));
    DeviceTransform behind = scene(0).findLayer(deviceID)->deviceLayer()->transform.get();
    behind.position.z = 100;
    scene(0).findLayer(deviceID)->deviceLayer()->transform.set(behind);
    drainEvents();
    EXPECT_TRUE(artboard(0).forkedOutline(deviceID)->outlineRect().isNull());

    // Hidden layers, the other scene's layers and the default mode get none.
    headline().isVisible.set(false);
    drainEvents();
    EXPECT_FALSE(artboard(0).forkedOutline(headlineID));
    headline().isVisible.set(true);
    show(en);
    drainEvents();
    EXPECT_FALSE(artboard(0).forkedOutline(headlineID));
    EXPECT_FALSE(artboard(0).forkedOutline(deviceID));
    show(de);
    drainEvents();
    EXPECT_TRUE(artboard(0).forkedOutline(headlineID));
    EXPECT_TRUE(forkedOutlineLayerIDs(*document, scene(1)).empty());
}
