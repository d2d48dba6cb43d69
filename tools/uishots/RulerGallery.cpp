/*
 * Pictures the canvas rulers and a scene's guides, with painted cards in place of rendered
 * artboards. RulerCanvas and GuidesArtboard each own a document, paint its scenes through
 * paintScenes and lay the real ruler or guide widget over themselves as a child. rulerGallery
 * turns them into shots: a build function makes the widget with its selection or lock, and where a
 * drag is pictured a second function sends mouse events to the shown window without releasing the
 * button. Cards, overlays and mouse positions must agree on zoom and offset, or the guides miss
 * the cards.
 */
#include "Gallery.h"

#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasRulersView.h"
#include "canvas/SceneGuidesOverlay.h"
#include "model/MockupDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/TextStyle.h"
#include "ui/WindowTheme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

namespace tolvo::uishots {

namespace {

// The order of the statics matters: the settings file lies in the temporary folder, and the
// preferences are built on those settings. They are destroyed in reverse, so the folder is removed
// last.
CanvasPreferences& preferences()
{
    static QTemporaryDir folder;
    static UserDefaults defaults(std::filesystem::path(folder.path().toStdString()) / "rulers.ini");
    static CanvasPreferences shared(defaults);
    return shared;
}

// Stands in for the artboards beneath: each scene as a card with a soft gradient and its name
// above, where the canvas view would show the rendered scene.
void paintScenes(QPainter& painter, const MockupDocument& document, Point offset, double zoom)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colors = WindowTheme::colors();
    int index = 0;
    for (const auto& scene : document.scenes.get()) {
        const Point p = scene->position.get();
        const SceneSize size = scene->size.get();
        // Scene coordinates times the zoom, plus the offset. With RulerCanvas's zoom of 0.125 and
        // offset of (64, 72), scenes at x 0, 1600 and 3200 start at 64, 264 and 464.
        const QRectF frame(p.x * zoom + offset.x, p.y * zoom + offset.y, double(size.width) * zoom, double(size.height) * zoom);
        QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
        const QColor tones[][2] = { { QColor(0x4F, 0x8C, 0xFF), QColor(0x9B, 0x5C, 0xFF) },
                                    { QColor(0xFF, 0x9A, 0x5C), QColor(0xFF, 0x5C, 0x8A) },
                                    { QColor(0x3C, 0xC8, 0x9A), QColor(0x2A, 0x7F, 0xD4) } };
        // The colour pairs repeat after three scenes, so a fourth would look like the first.
        gradient.setColorAt(0, tones[index % 3][0]);
        gradient.setColorAt(1, tones[index % 3][1]);
        QPainterPath card;
        card.addRoundedRect(frame, 4, 4);
        painter.fillPath(card, gradient);
        painter.setFont(textStyleFont(TextStyle::callout, QFont::Medium));
        painter.setPen(scene->isLocked.get() ? colors.tertiaryLabel : colors.secondaryLabel);
        const QString name = QString::fromStdString(scene->name.get()) + (scene->isLocked.get() ? QStringLiteral(" (locked)") : QString());
        // The point is the text's baseline, so the name stands 6 pixels clear of the card.
        painter.drawText(QPointF(frame.left(), frame.top() - 6), name);
        ++index;
    }
}

// A canvas view's corner: scenes on the canvas colour under the rulers.
class RulerCanvas : public QWidget {
public:
    RulerCanvas()
    {
        const char* names[] = { "Welcome", "Widgets", "Dark Mode" };
        MockupDocument::SceneList scenes;
        for (int i = 0; i < 3; ++i)
            scenes.push_back(std::make_shared<MockupScene>(names[i], Point { i * 1600.0, 0 }));
        scenes[2]->isLocked.set(true);
        document = std::make_unique<MockupDocument>(scenes);
        // Starts with nothing selected; a shot that wants a selection makes it after construction,
        // through the public document.
        document->select(std::nullopt, std::nullopt);
        camera.setZoom(0.125);
        camera.setOffset({ 64, 72 });
        // Has to come before the rulers take over rect(), since nothing here adjusts their
        // geometry on a later resize.
        resize(720, 460);
        rulers = new CanvasRulersView(*document, camera, preferences(), this);
        rulers->setGeometry(rect());
    }

    std::unique_ptr<MockupDocument> document;
    CanvasCamera camera;
    CanvasRulersView* rulers = nullptr;

protected:
    // Runs before the rulers paint, as a child is drawn over its parent. Offset and zoom are read
    // from the camera the rulers were given, so both use the same values.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), WindowTheme::canvasBackground());
        paintScenes(painter, *document, camera.offset(), camera.zoom());
    }
};

// Presses on the top strip and moves to `to`, leaving the button down for the picture.
QWidget* dragFromRuler(QWidget* widget, QPoint to)
{
    // The native window exists once the widget has been shown, so this cannot be part of the build
    // function. The widget must be top level, or windowHandle() may be null.
    QWindow* window = widget->windowHandle();
    const QPoint from(300, 10);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Several moves follow the press, as in a real drag. From (300, 10) to (150, 190), step 2
    // lands on (225, 100) and step 4 exactly on the target.
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 4);
        QTest::qWait(5);
    }
    return widget;
}

// One scene's artboard with its guides: the scene card, and the overlay over it.
class GuidesArtboard : public QWidget {
public:
    // One value for the card, the overlay and the mouse press in the guides-label shot.
    static constexpr double zoom = 0.14;
    static constexpr int inset = 32;

    explicit GuidesArtboard(bool locked)
    {
        scene = std::make_shared<MockupScene>(locked ? "Onboarding" : "Welcome", Point { 0, 0 });
        scene->isLocked.set(locked);
        // The list shares the scene and does not copy it, so the guides added below through
        // `scene` belong to the document as well.
        document = std::make_unique<MockupDocument>(MockupDocument::SceneList { scene });
        scene->addRulerGuide(SnapGuide::Axis::horizontal, 320);
        scene->addRulerGuide(SnapGuide::Axis::horizontal, 1434);
        scene->addRulerGuide(SnapGuide::Axis::vertical, 96);
        scene->addRulerGuide(SnapGuide::Axis::vertical, 1224);
        const SceneSize size = scene->size.get();
        const QSize board(int(double(size.width) * zoom), int(double(size.height) * zoom));
        resize(board.width() + 2 * inset, board.height() + 2 * inset);
        overlay = new SceneGuidesOverlay(*document, scene->id, zoom, this);
        // Covers exactly the area where paintEvent draws the card, so a guide's position in the
        // overlay matches the scene beneath it.
        overlay->setGeometry(QRect(QPoint(inset, inset), board));
    }

    std::shared_ptr<MockupScene> scene;
    std::unique_ptr<MockupDocument> document;
    SceneGuidesOverlay* overlay = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), WindowTheme::canvasBackground());
        paintScenes(painter, *document, { double(inset), double(inset) }, zoom);
    }
};

std::vector<Shot> rulerGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "rulers-no-selection", [] { return new RulerCanvas; }, {} });
    shots.push_back({ "rulers-scene", [] {
                         auto* canvas = new RulerCanvas;
                         canvas->document->selectScene(*canvas->document->scenes.get()[1]);
                         return canvas;
                     }, {} });
    shots.push_back({ "rulers-band", [] {
                         auto* canvas = new RulerCanvas;
                         const auto& scene = canvas->document->scenes.get()[1];
                         // front() needs at least one layer; a scene made from a name and a
                         // position already has one.
                         canvas->document->selectLayer(scene->layers().front(), *scene);
                         return canvas;
                     }, {} });
    // The drag ends at x 150, between the left edges of the first scene at 64 and the second at
    // 264.
    shots.push_back({ "rulers-preview-scene", [] { return new RulerCanvas; },
                      [](QWidget* w) { return dragFromRuler(w, { 150, 190 }); } });
    shots.push_back({ "rulers-preview-empty", [] { return new RulerCanvas; },
                      [](QWidget* w) { return dragFromRuler(w, { 520, 420 }); } });
    shots.push_back({ "guides-lines", [] { return new GuidesArtboard(false); }, {} });
    shots.push_back({ "guides-label", [] { return new GuidesArtboard(false); }, [](QWidget* w) {
                         // Drags the top guide 30 points down.
                         QWindow* window = w->windowHandle();
                         // The upper guide lies 320 * 0.14 = 44.8 below the card's top, cut to 44,
                         // so the press is at (132, 76). The 100 across keeps clear of the
                         // vertical guides, at about 13 and 171 in the overlay.
                         const QPoint from(GuidesArtboard::inset + 100, GuidesArtboard::inset + int(320 * GuidesArtboard::zoom));
                         QTest::mousePress(window, Qt::LeftButton, {}, from);
                         // Moves to 10, 20 and 30 pixels below the press; at this zoom 30 pixels
                         // are about 214 units of the scene.
                         for (int step = 1; step <= 3; ++step) {
                             QTest::mouseMove(window, from + QPoint(0, 10 * step));
                             QTest::qWait(5);
                         }
                         return w;
                     } });
    shots.push_back({ "guides-locked", [] { return new GuidesArtboard(true); }, {} });
    return shots;
}

// Passes on the function's address during static initialisation; the canvases are made later, when
// a shot's build function is called.
const GalleryRegistration registration("rulers", &rulerGallery);

} // namespace

} // namespace tolvo::uishots
