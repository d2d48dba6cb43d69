/*
 * Checks what the canvas lays over its artboards while a mode other than the default is shown: the
 * banner at the bottom, the badge beside an artboard's title and the outlines around customized
 * layers. The fixture builds a document with two scenes, leaves DE shown and opens a view on it. A
 * test then changes a name, the canvas size, the zoom or a layer, lets drainEvents bring the
 * widgets up to date, and compares their geometry and shown texts. Reading before that call could
 * measure the previous layout. The outline's arithmetic is also checked on its own, without a
 * canvas.
 */
#include "ModesFixture.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ForkedLayerOutline.h"
#include "dataui/ModeBackButton.h"
#include "dataui/ModeBadge.h"
#include "dataui/ModeCanvasBanner.h"
#include "dataui/ModeNameWidths.h"
#include "model/DeviceLayer.h"
#include "ui/OneLineLabel.h"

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
        // EN is shown while the second scene is added and DE is shown last, so a test starts with
        // the overlays of DE already up.
        show(en);
        document->addScene();
        show(de);
        view.resize(1200, 800);
        view.show();
        drainEvents();
    }

    // Takes an index and so hides the fixture's scene() without arguments. The index is not
    // checked: 0 and 1 are the two scenes the constructor leaves.
    MockupScene& scene(std::size_t index) const { return *document->scenes.peek()[index]; }
    // Goes from the index to the scene's id and from there to the artboard, which must exist, as
    // the pointer is dereferenced at once.
    ArtboardView& artboard(std::size_t index) const { return *view.artboard(scene(index).id); }

    // The order of these members matters: the defaults need the folder's path, the preferences the
    // defaults, and the view the camera and the preferences. Destruction runs the other way, so
    // the view goes before what it points to.
    TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "canvas.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    CanvasView view { *document, camera, nullptr, &preferences };
};

// 300 characters of words, as a pasted description would be.
std::string longModeName(const std::string& start)
{
    // Whole phrases are added until the length is reached and the surplus is cut. "Deutsch" has 7
    // characters and the phrase 41, so eight rounds give 335, cut to 300.
    std::string name = start;
    while (name.size() < 300)
        name += " for customers in Switzerland and Austria";
    return name.substr(0, 300);
}

} // namespace

TEST(ForkedLayerOutlineGeometry, TheFrameIsScaledAboutTheOriginAndGrownByThreePoints)
{
    // The width is 400 × 0.5 plus 3 on both sides, 206, and the height 120 × 0.5 + 6 = 66. Growing
    // evenly leaves the centre where scaling put it: (100 + 200) × 0.5 = 150 and (140 + 60) × 0.5
    // = 100.
    const Rect outline = forkedLayerOutlineRect(Rect(100, 140, 400, 120), 0.5);
    EXPECT_EQ(outline.width(), 206);
    EXPECT_EQ(outline.height(), 66);
    EXPECT_EQ(outline.midX(), 150);
    EXPECT_EQ(outline.midY(), 100);
    // A null frame has to stay null instead of growing into a square of 6 points; the device
    // behind the camera in the last test depends on it.
    EXPECT_TRUE(forkedLayerOutlineRect(Rect::null(), 0.5).isNull());
}

TEST_F(ModeCanvasOverlaysTest, InAnotherModeTheBannerAndEveryArtboardsBadgeShowAndTheButtonGoesBack)
{
    // The reference is used again after the switch back to EN, so the banner must be hidden then,
    // not destroyed.
    ModeCanvasBanner& banner = *view.modeBanner();
    ASSERT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.badge()->name(), "DE");
    EXPECT_EQ(banner.textLabel()->text(), "Edits customize single layers · the EN layout stays as it is");
    EXPECT_EQ(banner.backButton()->title(), "Back to EN");
    // Bottom centre, 12 points above the canvas's edge.
    const QRect capsule = banner.capsuleRect().translated(banner.pos());
    // QRect's bottom() is the last row inside the rectangle, hence the extra 1: on a canvas 800
    // high, a capsule ending at row 787 leaves 12 free.
    EXPECT_EQ(view.height() - capsule.bottom() - 1, 12);
    // Whole-number centres of odd and even widths can differ by one point.
    EXPECT_LE(std::abs(capsule.center().x() - view.width() / 2), 1);

    for (std::size_t i = 0; i < 2; ++i) {
        ModeBadge& badge = *artboard(i).modeBadge();
        EXPECT_TRUE(badge.isVisible());
        EXPECT_EQ(badge.name(), "DE");
        EXPECT_EQ(badge.accessibleName(), "Showing DE");
        EXPECT_EQ(badge.geometry().right(), artboard(i).geometry().right());
        EXPECT_EQ(artboard(i).geometry().top() - badge.geometry().bottom() - 1, ArtboardView::titleGap);
    }
    // A name of a few words keeps its full width.
    document->modes->renameMode(de, "Deutsch (Schweiz)");
    drainEvents();
    EXPECT_GE(artboard(0).modeBadge()->width(), artboard(0).modeBadge()->sizeHint().width());
    EXPECT_EQ(artboard(0).modeBadge()->shownName(), "Deutsch (Schweiz)");

    QTest::mouseClick(banner.backButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
    // A scene that shows the default mode holds no mode id of its own.
    EXPECT_FALSE(scene(0).shownModeID.get());
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(artboard(0).modeBadge()->isVisible());
}

TEST_F(ModeCanvasOverlaysTest, LongModeNamesAreCutSoTheBannerStaysOnTheCanvasWithItsButtonWhole)
{
    ModeCanvasBanner& banner = *view.modeBanner();
    document->modes->renameMode(de, longModeName("Deutsch"));
    drainEvents();
    // The same banner is squeezed step by step, so the layout has to follow a resize and not just
    // the first show.
    for (const int width : { 1200, 800, 560, 420, 320 }) {
        view.resize(width, 800);
        drainEvents();
        SCOPED_TRACE(width);
        const QRect capsule = banner.capsuleRect().translated(banner.pos());
        EXPECT_GE(capsule.left(), 12);
        // The canvas's last column is width - 1, so at 320 the capsule may reach column 307 at
        // most.
        EXPECT_LE(capsule.right(), view.width() - 1 - 12);
        // The button's origin is mapped into the view, because the capsule was moved into the
        // view's coordinates too; contains() would mean nothing across two systems.
        const QRect button(banner.backButton()->mapTo(&view, QPoint()), banner.backButton()->size());
        EXPECT_TRUE(banner.backButton()->isVisible());
        EXPECT_TRUE(capsule.contains(button));
        // The shown title is what is left after cutting, so this proves that the short default
        // name is never shortened to make room, even at 320.
        EXPECT_EQ(banner.backButton()->shownTitle(), "Back to EN");
        EXPECT_TRUE(banner.badge()->shownName().startsWith("Deutsch"));
        EXPECT_TRUE(banner.badge()->shownName().endsWith("…"));
        EXPECT_LE(banner.badge()->width(), modeBannerBadgeMostWidth);
        // The message is cut, or at the narrowest gone, before the button.
        if (banner.textLabel()->isVisible()) {
            EXPECT_TRUE(banner.textLabel()->shownText().startsWith("Edits c"));
        } else {
            // The message may be missing at 420 and 320, but not at 560 or wider.
            EXPECT_LE(width, 420);
        }
    }
    // At a wide canvas the message is whole.
    view.resize(1200, 800);
    drainEvents();
    EXPECT_EQ(banner.textLabel()->shownText(), "Edits customize single layers · the EN layout stays as it is");

    // A long default name is cut inside the message and the button, their words kept.
    document->modes->renameMode(en, longModeName("English"));
    drainEvents();
    // Here the mode's name gives way in the middle of the sentence, so the ellipsis is followed by
    // the closing words and does not end the text.
    const QString message = banner.textLabel()->shownText();
    EXPECT_TRUE(message.startsWith("Edits customize single layers · the English")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("… layout stays as it is")) << message.toStdString();
    EXPECT_TRUE(banner.backButton()->shownTitle().startsWith("Back to English"));
    EXPECT_TRUE(banner.backButton()->shownTitle().endsWith("…"));
    const QRect capsule = banner.capsuleRect().translated(banner.pos());
    // The canvas less 12 points on all four sides: on 1200 × 800, columns 12 to 1187 and rows 12
    // to 787.
    EXPECT_TRUE(view.rect().adjusted(12, 12, -12, -12).contains(capsule));

    QTest::mouseClick(banner.backButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(document->modes->isBaseModeActive());
}

TEST_F(ModeCanvasOverlaysTest, ALongModeNameIsCutOnTheArtboardsBadgeSoTheScenesTitleShows)
{
    document->modes->renameMode(de, longModeName("Deutsch"));
    drainEvents();
    ArtboardView& board = artboard(0);
    // A copy, compared again after the scene gets its long title, so a longer name must not move
    // or resize the artboard.
    const QRect frame = board.geometry();
    ModeBadge& badge = *board.modeBadge();
    ArtboardTitleBar& title = *board.titleBar();
    // A short title is left whole; the badge takes the rest of the bar, a gap before it.
    EXPECT_EQ(badge.geometry().right(), frame.right());
    EXPECT_EQ(badge.geometry().left() - title.geometry().right() - 1, modeBadgeTitleGap);
    EXPECT_TRUE(badge.shownName().startsWith("Deutsch"));
    EXPECT_TRUE(badge.shownName().endsWith("…"));

    // A title as long as the artboard keeps 60 % of the bar.
    scene(0).name.set("App Store screenshot for the spring campaign, iPhone, German, second draft");
    drainEvents();
    EXPECT_EQ(badge.geometry().right(), frame.right());
    // What the badge may not take belongs to the title. With a share of 0.4 and a frame 500 wide,
    // the badge would start at least 300 points from the left edge.
    EXPECT_GE(badge.geometry().left() - frame.left(), int(frame.width() * (1 - modeBadgeTitleBarShare)));
    EXPECT_TRUE(badge.shownName().endsWith("…"));

    // A short mode name is whole again.
    document->modes->renameMode(de, "DE");
    drainEvents();
    EXPECT_EQ(badge.shownName(), "DE");
    EXPECT_EQ(badge.width(), badge.sizeHint().width());
}

// At every zoom, from a thumbnail 40 points wide to a close-up of 2,000, with scene and mode names
// of 2 to 300 characters: the title and the badge stand side by side above the artboard, a gap
// between them, each cut to its share; where not even a character of the title and the badge's
// "…" fit, the badge goes and the title stays.
TEST_F(ModeCanvasOverlaysTest, TheTitleAndTheBadgeShareTheArtboardsWidthAndNeverOverlapAtAnyZoom)
{
    // The last title and the last mode name are single words without a space, so a cut cannot
    // count on a word boundary.
    const std::string titles[] = { "Go", "App Store screenshot for the spring campaign", longModeName("Spring sale"), std::string(300, 'W') };
    const std::string modeNames[] = { "DE", "Deutsch (Schweiz)", longModeName("Deutsch"), std::string(300, 'D') };
    const int widths[] = { 40, 44, 52, 60, 72, 90, 120, 160, 240, 320, 480, 700, 1000, 1320, 2000 };
    ArtboardView& board = artboard(0);
    ArtboardTitleBar& title = *board.titleBar();
    ModeBadge& badge = *board.modeBadge();
    for (const std::string& sceneName : titles) {
        scene(0).name.set(sceneName);
        for (const std::string& modeName : modeNames) {
            document->modes->renameMode(de, modeName);
            for (const int width : widths) {
                // The artboard is 1320 points wide at zoom 1, so dividing by that gives the zoom
                // for a wanted width: 660 needs 0.5, and 40 about 0.03.
                camera.setZoom(width / 1320.0);
                camera.setOffset({ 0, 0 });
                drainEvents();
                const QRect frame = board.geometry();
                SCOPED_TRACE(testing::Message() << sceneName.size() << "-character title, " << modeName.size() << "-character mode, "
                                                << frame.width() << " wide");
                // Rounding may cost a point. Beyond that the test stops, as the checks below would
                // speak of another width than the trace.
                ASSERT_NEAR(frame.width(), width, 1);
                const ArtboardPartWidths needs = title.widths();
                // The title keeps at least its first character, flush with the leading edge.
                ASSERT_TRUE(title.isVisible());
                EXPECT_EQ(title.geometry().left(), frame.left());
                // A title whose ideal width is below its least width needs no more than the ideal
                // one.
                EXPECT_GE(title.width(), std::min(needs.least, needs.ideal));
                EXPECT_TRUE(title.shownText() == QString::fromStdString(sceneName) || title.shownText()->endsWith(QChar(0x2026)));
                if (!badge.isVisible()) {
                    // The badge may be hidden only where the two smallest forms and the gap do not
                    // fit. If those were 20, 16 and 6 points, it could go at 40 but not at 44.
                    EXPECT_LT(frame.width(), needs.least + modeBadgeTitleGap + badge.minimumSizeHint().width());
                    EXPECT_LE(title.geometry().right(), frame.right());
                    continue;
                }
                EXPECT_EQ(badge.geometry().right(), frame.right());
                EXPECT_EQ(badge.geometry().bottom(), title.geometry().bottom());
                EXPECT_GE(badge.width(), badge.minimumSizeHint().width());
                EXPECT_GE(badge.geometry().left() - title.geometry().right() - 1, modeBadgeTitleGap);
                const QString shown = badge.shownName();
                // A name ending in an ellipsis must also be narrower than its full size, so a
                // badge with enough room cannot cut its name.
                EXPECT_TRUE(shown == QString::fromStdString(modeName) || (shown.endsWith(QChar(0x2026)) && badge.width() < badge.sizeHint().width()))
                    << shown.toStdString();
                // Both whole wherever both fit.
                if (frame.width() >= needs.ideal + modeBadgeTitleGap + badge.sizeHint().width()) {
                    EXPECT_EQ(title.shownText(), QString::fromStdString(sceneName));
                    EXPECT_EQ(shown, QString::fromStdString(modeName));
                }
            }
        }
    }
}

TEST_F(ModeCanvasOverlaysTest, OnlyVisibleCustomizedLayersAreOutlinedAndOnlyInTheirMode)
{
    EXPECT_FALSE(artboard(0).forkedOutline(headlineID));
    scene(0).forkLayer(headlineID, de);
    scene(0).forkLayer(deviceID, de);
    drainEvents();
    ForkedLayerOutline* outline = artboard(0).forkedOutline(headlineID);
    ASSERT_TRUE(outline);
    // The expected numbers come from the headline's frame, 1100 wide and centred at 660, 500. At
    // zoom 0.25 that would be 275 + 6 = 281 wide, centred at 165, 125.
    const double zoom = artboard(0).zoom();
    const Rect drawn = outline->outlineRect();
    EXPECT_NEAR(drawn.width(), 1100 * zoom + 6, 1e-9);
    EXPECT_NEAR(drawn.midX(), 660 * zoom, 1e-9);
    EXPECT_NEAR(drawn.midY(), 500 * zoom, 1e-9);
    // The outline lies over the layer, so the mouse has to pass through it to what is beneath.
    EXPECT_TRUE(outline->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A device pushed behind the camera has no frame, so no line.
    ASSERT_TRUE(artboard(0).forkedOutline(deviceID));
    DeviceTransform behind = scene(0).findLayer(deviceID)->deviceLayer()->transform.get();
    behind.position.z = 100;
    scene(0).findLayer(deviceID)->deviceLayer()->transform.set(behind);
    drainEvents();
    // The outline still exists here and merely has nothing to draw, whereas for a hidden layer the
    // lookup below finds no outline.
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
    // DE is shown again, yet the second scene has no customized layer, so its list is empty.
    EXPECT_TRUE(forkedOutlineLayerIDs(*document, scene(1)).empty());
}
