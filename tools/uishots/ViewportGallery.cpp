/*
 * Photographs an artboard with its live rendered picture in three situations: a selected device, a
 * marquee in mid-drag and no GPU. Each shot builds its own document and view stack; the step after
 * showing then waits for the render to settle before anything is dragged or photographed. Two
 * shots leave something behind that must be undone: the held mouse button is released on close,
 * and the replaced device source is reset after the wait.
 */
#include "Gallery.h"
#include "ViewportWait.h"

#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/LayerSelectionOutline.h"
#include "canvas/ViewportInputView.h"
#include "canvas/ViewportView.h"
#include "model/DeviceLayer.h"
#include "model/LayerProjection.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/TextLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gpu/Device.h"
#include "ui/WindowTheme.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace tolvo::uishots {

namespace {

// Pixels per scene unit, shared by the artboard, the picture, the outline and the pointer
// positions, which only line up while they all use the same value.
constexpr double zoom = 0.2;

// Shared by all shots and kept in a temporary file, away from the user's settings. Statics are
// destroyed in reverse order, so the folder outlives the defaults and preferences that depend on
// it.
CanvasPreferences& preferences()
{
    static QTemporaryDir folder;
    static UserDefaults defaults(std::filesystem::path(folder.path().toStdString()) / "viewport.ini");
    static CanvasPreferences shared(defaults);
    return shared;
}

// One artboard on a patch of canvas: the live picture of a scene with a phone under a headline,
// the input surface over it and, for a selected layer, its outline.
class ViewportShot : public QWidget {
public:
    ViewportShot()
    {
        auto device = MockupScene::makeDefaultDeviceLayer();
        TextContent content = TextContent::defaultValue();
        content.text = "Track every *run*\nin one glance";
        auto headline = std::make_shared<TextLayer>(UUID(), content, glm::vec2(660, 330));
        BackgroundGradient gradient;
        gradient.stops = { { { 1.0f, 0.84f, 0.67f }, 0 }, { { 0.77f, 0.36f, 0.63f }, 1 } };
        gradient.angle = 160;
        // The device comes first in the list; selectedDevice() relies on finding it at index 0.
        auto scene = std::make_shared<MockupScene>(UUID(), "Hero", SceneBackground::gradient(gradient), LightSetup::softbox,
            MockupScene::LayerList { SceneLayer(device), SceneLayer(headline) }, Point {}, MockupScene::defaultSize);
        document = std::make_shared<MockupDocument>(MockupDocument::SceneList { scene });
        document->select(std::nullopt, std::nullopt);

        // 1320 x 0.2 = 264 and 2868 x 0.2 = 573.6, rounded to 574. The render region and the view
        // below repeat the same scene size, so change them together.
        const QSize artboardSize(int(std::lround(1320 * zoom)), int(std::lround(2868 * zoom)));
        artboard = new ArtboardView(*document, scene->id, this, &preferences());
        artboard->setZoom(zoom);
        artboard->setRenderRegion(Rect(0, 0, 1320, 2868));
        artboard->setFrameInCanvas(QRectF(QPointF(40, 44), QSizeF(artboardSize)));
        view = new ViewportView(*document, scene->id, Rect(0, 0, 1320, 2868), zoom);
        artboard->addToPlace(ArtboardView::Place::picture, view);
        input = new ViewportInputView(*document, scene->id);
        artboard->addToPlace(ArtboardView::Place::input, input);
        // Gives 344 by 658 pixels: with the artboard at (40, 44), 40 pixels of canvas remain left,
        // right and below, and 44 above.
        resize(artboardSize + QSize(80, 84));
    }

    // Updates the document and adds the outline widget as well. Each call adds another outline, so
    // call it once per shot.
    void select(const SceneLayer& layer)
    {
        document->selectLayer(layer, *document->scenes.get().front());
        artboard->addToPlace(ArtboardView::Place::selectionOutlines,
            new LayerSelectionOutline(*document, document->scenes.get().front()->id, layer.id(), zoom));
    }

    // Waits for the live picture, so the photograph shows it.
    void waitForPicture() const { waitForViewportPictures(view); }

    // Converts scene units to pixels of the input surface, not of this widget, so the (40, 44)
    // offset is left out: (900, 560) becomes (180, 112).
    QPoint at(Point scenePoint) const
    {
        return QPoint(int(std::lround(scenePoint.x * zoom)), int(std::lround(scenePoint.y * zoom)));
    }

    std::shared_ptr<MockupDocument> document;
    ArtboardView* artboard = nullptr;
    ViewportView* view = nullptr;
    ViewportInputView* input = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), WindowTheme::canvasBackground());
    }
};

QWidget* waitForPicture(QWidget* widget)
{
    // The cast is unchecked, so use this step only with shots that build a ViewportShot.
    static_cast<ViewportShot*>(widget)->waitForPicture();
    return widget;
}

// A marquee dragged from empty space over the headline, held for the picture.
QWidget* dragMarquee(QWidget* widget)
{
    auto* shot = static_cast<ViewportShot*>(widget);
    shot->waitForPicture();
    const QPoint from = shot->at({ 120, 120 });
    const QPoint to = shot->at({ 900, 560 });
    QTest::mousePress(shot->input, Qt::LeftButton, {}, from);
    // Moves in quarters from (24, 24) to (180, 112), the first stop being (63, 46). Each event
    // reports the left button as held, which makes it a drag and not a hover.
    for (int step = 1; step <= 4; ++step) {
        const QPoint point = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(shot->input->mapToGlobal(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(shot->input, &move);
    }
    // No release is sent, so the marquee is still up when the picture is taken.
    QTest::qWait(20);
    return widget;
}

// The release of the held marquee, so later pictures start clean.
class HeldMarqueeShot : public ViewportShot {
protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Releases at the point where the drag ended, so the marquee does not change. The runner's
        // close() arrives here before the widget is deleted, while the input surface still exists.
        QTest::mouseRelease(input, Qt::LeftButton, {}, at({ 900, 560 }));
        ViewportShot::closeEvent(event);
    }
};

QWidget* selectedDevice()
{
    auto* shot = new ViewportShot;
    shot->select(shot->document->scenes.get().front()->layers()[0]);
    return shot;
}

QWidget* withoutGPU()
{
    // Replaces the source for the whole process, and before the view is created, so the view meets
    // a null device. Always pair this with restoreGPU, or later shots would also run without a
    // GPU.
    ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
    auto* shot = new ViewportShot;
    return shot;
}

QWidget* restoreGPU(QWidget* widget)
{
    // With no device, the wait ends on the view's message instead of a picture. The source is
    // reset only afterwards, so the override holds while the view settles.
    static_cast<ViewportShot*>(widget)->waitForPicture();
    ViewportSession::setDeviceSource({});
    return widget;
}

} // namespace

// The waits are in the third entry because it runs after show(), once the views can get their
// size.
std::vector<Shot> viewportGallery()
{
    return {
        { "viewport-selected-device", [] { return selectedDevice(); }, waitForPicture },
        { "viewport-marquee", [] { return static_cast<QWidget*>(new HeldMarqueeShot); }, dragMarquee },
        { "viewport-no-gpu", [] { return withoutGPU(); }, restoreGPU },
    };
}

// Makes the shots available under "viewport" without main.cpp naming this gallery.
static const GalleryRegistration registration("viewport", &viewportGallery);

} // namespace tolvo::uishots
