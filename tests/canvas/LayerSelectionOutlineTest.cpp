#include "OverlayFixture.h"
#include "canvas/LayerSelectionOutline.h"
#include "model/LayerProjection.h"
#include "ui/Appearance.h"
#include "ui/ThemeColors.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tolvo;
using namespace tolvo::test;

TEST(LayerSelectionOutline, AScaledFrameKeepsItsCentreAndTheNullFrameStaysNull)
{
    // A text box of 1100 × 280 at zoom 0.25 is a 275 × 70 point rectangle.
    EXPECT_EQ(selectionOutlineRect(Rect(110, 360, 1100, 280), 0.25), Rect(27.5, 90, 275, 70));
    EXPECT_TRUE(selectionOutlineRect(Rect::null(), 0.25).isNull());
}

TEST(LayerSelectionOutline, TheVisibleSelectedLayersOfThePrimarySceneAreOutlinedInStackOrder)
{
    OverlayFixture f;
    MockupScene& scene = f.scene();
    EXPECT_EQ(selectionOutlineLayerIDs(*f.document, scene), std::vector<UUID> { f.headlineID });

    // Several selected layers each get their own outline, bottom to top.
    f.document->toggleLayerSelection(*scene.findLayer(f.deviceID), scene);
    EXPECT_EQ(selectionOutlineLayerIDs(*f.document, scene), (std::vector<UUID> { f.deviceID, f.headlineID }));

    // A hidden layer has none; showing it brings it back.
    scene.findLayer(f.deviceID)->model().isVisible.set(false);
    EXPECT_EQ(selectionOutlineLayerIDs(*f.document, scene), std::vector<UUID> { f.headlineID });
    scene.findLayer(f.deviceID)->model().isVisible.set(true);
    EXPECT_EQ(selectionOutlineLayerIDs(*f.document, scene).size(), 2u);

    // Once another scene is the primary one, this scene's selected layers are not outlined.
    const auto other = f.document->addScene();
    EXPECT_TRUE(selectionOutlineLayerIDs(*f.document, scene).empty());
    EXPECT_EQ(selectionOutlineLayerIDs(*f.document, *other), std::vector<UUID> { other->baseLayers.peek()[0].id() });
}

TEST(LayerSelectionOutline, FramesComeFromTheTextBoxAndTheDevicesProjection)
{
    OverlayFixture f;
    const SceneSize size = f.scene().size.get();
    EXPECT_EQ(layerCanvasFrame(*f.scene().findLayer(f.headlineID), size), Rect(110, 360, 1100, 280));

    DeviceLayer& device = *f.scene().findLayer(f.deviceID)->deviceLayer();
    const Rect upright = layerCanvasFrame(*f.scene().findLayer(f.deviceID), size);
    EXPECT_EQ(upright, projectedDeviceFrame(device, StudioCamera {}, 1320, 2868));
    ASSERT_FALSE(upright.isNull());

    // Pushed past the camera, no corner projects: no frame, and no outline.
    DeviceTransform behind = device.transform.get();
    behind.position.z = 40;
    device.transform.set(behind);
    EXPECT_TRUE(layerCanvasFrame(*f.scene().findLayer(f.deviceID), size).isNull());
}

TEST(LayerSelectionOutline, TheWidgetFollowsItsLayerAndTakesNoClicks)
{
    OverlayFixture f;
    LayerSelectionOutline outline(*f.document, f.scene().id, f.headlineID, OverlayFixture::zoom, &f.artboard);
    EXPECT_EQ(outline.geometry(), f.artboard.rect());
    EXPECT_TRUE(outline.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(outline.outlineRect(), Rect(27.5, 90, 275, 70));

    // Moved by anyone: the outline follows on the next turn.
    f.headline().center.set(glm::vec2(660, 1000));
    drainEvents();
    EXPECT_EQ(outline.outlineRect(), Rect(27.5, 215, 275, 70));

    outline.setZoom(0.5);
    EXPECT_EQ(outline.outlineRect(), Rect(55, 430, 550, 140));

    // The line is 1.5 points at any zoom, drawn inside the rectangle in the accent colour.
    AppearanceMonitor::shared().force(Appearance::light);
    QImage picture(outline.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    outline.render(&picture);
    EXPECT_GT(qAlpha(picture.pixel(56 * 2, 500 * 2)), 200);         // on the left line
    EXPECT_EQ(qAlpha(picture.pixel(54 * 2, 500 * 2)), 0);           // just outside it
    EXPECT_EQ(qAlpha(picture.pixel(int(57.5 * 2) + 1, 500 * 2)), 0); // past 1.5 points inside
    EXPECT_EQ(QColor(picture.pixel(56 * 2, 500 * 2)), themeColors(Appearance::light).accent);

    // The accent is read when painting, so a change of appearance shows at the next paint.
    AppearanceMonitor::shared().force(Appearance::dark);
    picture.fill(Qt::transparent);
    outline.render(&picture);
    AppearanceMonitor::shared().force(Appearance::light);
    EXPECT_EQ(QColor(picture.pixel(56 * 2, 500 * 2)), themeColors(Appearance::dark).accent);

    // Hidden, or no longer selected: nothing drawn, even before the artboard drops the outline.
    f.headline().isVisible.set(false);
    drainEvents();
    EXPECT_TRUE(outline.outlineRect().isNull());
    f.headline().isVisible.set(true);
    drainEvents();
    EXPECT_FALSE(outline.outlineRect().isNull());
    f.document->selectLayer(*f.scene().findLayer(f.deviceID), f.scene());
    drainEvents();
    EXPECT_TRUE(outline.outlineRect().isNull());
    f.document->selectLayer(*f.scene().findLayer(f.headlineID), f.scene());

    // The layer gone (an undo replaced the stack): nothing drawn, no error.
    f.scene().setLayers({ *f.scene().findLayer(f.deviceID) });
    drainEvents();
    EXPECT_TRUE(outline.outlineRect().isNull());
}
