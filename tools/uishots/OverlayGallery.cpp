/*
 * Builds widgets that picture the canvas overlays: selection outlines, text frame handles and the
 * inline text editor over a rendered scene. makeDocument gives each shot a fresh project, canvas
 * puts the rendered scene into a label used as the artboard, and the shot functions lay the
 * overlays on that label. The rendered picture is cached in sceneImage and comes from a document
 * of its own, not from the shot's. The editor shots work in two steps, one function before the
 * widget is shown and one after, sharing their state through EditorShot.
 */
#include "Gallery.h"

#include "canvas/InlineTextEditor.h"
#include "canvas/LayerSelectionOutline.h"
#include "canvas/TextFrameHandles.h"
#include "export/SceneExporter.h"
#include "model/MockupDocument.h"
#include "ui/WindowTheme.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdio>

namespace tolvo::uishots {

namespace {

// Used for the artboard's size and for the overlays alike; if the two differed, the frames would
// miss the layers in the picture.
constexpr double zoom = 0.25;
constexpr int margin = 28;

// A store screenshot of one device under a two-line headline, selected as `select` says.
std::shared_ptr<MockupDocument> makeDocument()
{
    auto document = std::make_shared<MockupDocument>();
    // A default document already has a scene with the device as its first layer, and the headline
    // added below becomes the second. deviceID and headlineID rely on these positions.
    MockupScene& scene = *document->scenes.peek()[0];
    scene.background.set(SceneBackground::gradient(BackgroundGradient::evenlySpaced({ colorFromHex(0xFFE3C8), colorFromHex(0xF7B7A3) }, 180)));
    auto headline = scene.makeTextLayer();
    TextContent content = headline->content.get();
    content.text = "Plan trips\ntogether";
    content.color = colorFromHex(0x2B1B17);
    headline->content.set(content);
    document->addLayer(SceneLayer(headline), scene);
    return document;
}

MockupScene& sceneOf(const MockupDocument& document) { return *document.scenes.peek()[0]; }
UUID deviceID(const MockupDocument& document) { return sceneOf(document).baseLayers.peek()[0].id(); }
UUID headlineID(const MockupDocument& document) { return sceneOf(document).baseLayers.peek()[1].id(); }

// The scene as the renderer draws it, with the headline left out while it is edited; rendered
// once per picture kind. Without a GPU the background colour stands in for it.
QImage sceneImage(bool editing)
{
    // Slot 0 holds the whole scene, slot 1 the one without the headline. A null image means not
    // made yet; the plain fallback fills the slot too, so a failed rendering is not tried again.
    static QImage images[2];
    QImage& image = images[editing ? 1 : 0];
    if (!image.isNull())
        return image;
    // The tool lives two folders below the build's shaders and device meshes.
    const QString built = QCoreApplication::applicationDirPath() + "/../../resources";
    if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR") && QDir(built).exists())
        qputenv("TOLVO_RESOURCE_DIR", QDir(built).absolutePath().toLocal8Bit());
    // The shot's own text does not reach this document. The editor shots can still use the
    // picture, since the headline is left out of it whatever it says.
    auto document = makeDocument();
    sceneOf(*document).findLayer(headlineID(*document))->textLayer()->isEditing.set(editing);
    // Empty until the callback runs. The value is itself a function that returns the pixels or
    // throws, so a failure surfaces in the try block below and not inside the callback.
    std::optional<std::function<OffscreenImage()>> result;
    SceneExporter::renderPixels(sceneOf(*document), ExportScale::x1).start([&](std::function<OffscreenImage()> value) { result = std::move(value); });
    // Sleeps until an event arrives and handles it, so a completion delivered through the event
    // loop can run. The callback writes to a local, so this function must not return before it has
    // run.
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    try {
        const OffscreenImage pixels = (*result)();
        // A QImage made from a pointer does not own the bytes, so copy() takes them over before
        // `pixels` goes out of scope.
        image = QImage(pixels.bytes.data(), pixels.width, pixels.height, int(pixels.bytesPerRow()), QImage::Format_RGB32).copy();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "uishots: the scene could not be rendered (%s)\n", error.what());
        const SceneSize size = sceneOf(*document).size.get();
        image = QImage(int(size.width), int(size.height), QImage::Format_RGB32);
        image.fill(QColor(0xFBCDB5));
    }
    return image;
}

// A piece of canvas with the scene's artboard at the zoom; the artboard holds the rendered scene
// and is returned through `artboard` for the overlays.
QWidget* canvas(const std::shared_ptr<MockupDocument>& document, bool editing, QWidget** artboard)
{
    // Sizes are cut to whole pixels: a side of 1290 at 0.25 is 322.5 and becomes 322, and the
    // margin of 28 on both sides makes the host 378.
    const SceneSize size = sceneOf(*document).size.get();
    const QSize board(int(double(size.width) * zoom), int(double(size.height) * zoom));
    // A QWidget deletes its children in its own destructor, before its QObject part drops the
    // connections. The document held by the connection below therefore outlives the artboard and
    // its overlays.
    auto* host = new QWidget;
    host->setFixedSize(board + QSize(2 * margin, 2 * margin));
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, WindowTheme::canvasBackground());
    host->setPalette(palette);
    // The document lives as long as the picture.
    QObject::connect(host, &QObject::destroyed, [document] {});

    auto* picture = new QLabel(host);
    picture->setGeometry(QRect(QPoint(margin, margin), board));
    // Scaled to device pixels to stay sharp: at a ratio of 2 a board 322 wide gets a pixmap 644
    // wide, which still covers 322 in the layout once marked with the ratio.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap = QPixmap::fromImage(sceneImage(editing).scaled(board * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
    *artboard = picture;
    return host;
}

QWidget* textHandles()
{
    auto document = makeDocument();
    MockupScene& scene = sceneOf(*document);
    document->selectLayer(*scene.findLayer(headlineID(*document)), scene);
    QWidget* artboard = nullptr;
    QWidget* host = canvas(document, false, &artboard);
    // Siblings stack in the order they are made, so the handles lie above the outline.
    new LayerSelectionOutline(*document, scene.id, headlineID(*document), zoom, artboard);
    new TextFrameHandles(*document, scene.id, headlineID(*document), zoom, artboard);
    return host;
}

// The headline being edited. The editor comes once the picture is shown, since it takes the
// keyboard focus, and losing it (as the tool clears every focus first) ends the editing.
struct EditorShot {
    // Filled by the build function and read by the prepare function, so the build has to run
    // first.
    std::shared_ptr<MockupDocument> document;
    QWidget* artboard = nullptr;
};

Shot inlineEditorShot(const char* name, const char* text)
{
    auto shot = std::make_shared<EditorShot>();
    // `text` is captured as a bare pointer and read when the build runs, so it must last until
    // then, as string literals do.
    auto build = [shot, text] {
        shot->document = makeDocument();
        MockupScene& scene = sceneOf(*shot->document);
        const UUID id = headlineID(*shot->document);
        shot->document->selectLayer(*scene.findLayer(id), scene);
        TextLayer& headline = *scene.findLayer(id)->textLayer();
        TextContent content = headline.content.get();
        content.text = text;
        headline.content.set(content);
        headline.isEditing.set(true);
        QWidget* host = canvas(shot->document, true, &shot->artboard);
        new LayerSelectionOutline(*shot->document, scene.id, id, zoom, shot->artboard);
        return host;
    };
    auto prepare = [shot](QWidget* host) {
        const UUID id = headlineID(*shot->document);
        auto* editor = new InlineTextEditor(*shot->document, sceneOf(*shot->document).id, id, zoom, shot->artboard);
        editor->show();
        QApplication::processEvents();
        return host;
    };
    return { name, build, prepare };
}

QWidget* outlines(bool withHeadline)
{
    auto document = makeDocument();
    MockupScene& scene = sceneOf(*document);
    document->selectLayer(*scene.findLayer(deviceID(*document)), scene);
    // Toggling the unselected headline adds it to the selection; the loop below then makes an
    // outline for each ID that selectionOutlineLayerIDs returns.
    if (withHeadline)
        document->toggleLayerSelection(*scene.findLayer(headlineID(*document)), scene);
    QWidget* artboard = nullptr;
    QWidget* host = canvas(document, false, &artboard);
    for (const UUID& id : selectionOutlineLayerIDs(*document, scene))
        new LayerSelectionOutline(*document, scene.id, id, zoom, artboard);
    return host;
}

std::vector<Shot> overlayGallery()
{
    return {
        { "overlay-text-handles", [] { return textHandles(); }, {} },
        inlineEditorShot("overlay-inline-editor", "Plan trips\ntogether"),
        inlineEditorShot("overlay-inline-editor-empty", ""),
        { "overlay-device-outline", [] { return outlines(false); }, {} },
        { "overlay-two-outlines", [] { return outlines(true); }, {} },
    };
}

// Constructed during static initialisation, so it is given the function and not a list of shots:
// widgets cannot be built before the application object exists.
const GalleryRegistration registration("overlays", &overlayGallery);

} // namespace

} // namespace tolvo::uishots
