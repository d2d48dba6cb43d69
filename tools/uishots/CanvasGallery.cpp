#include "Gallery.h"

#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportSession.h"
#include "canvas/ViewportView.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "model/Color.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gpu/Device.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace tolvo::uishots {

namespace {

// The canvas preferences of the pictures, in a file of their own.
CanvasPreferences& preferences()
{
    static QTemporaryDir folder;
    static UserDefaults defaults(std::filesystem::path(folder.path().toStdString()) / "canvas.ini");
    static CanvasPreferences shared(defaults);
    return shared;
}

// The renderer's shaders and meshes, found from the build tree when the tool runs there.
void findResources()
{
    const QString built = QCoreApplication::applicationDirPath() + "/../../resources";
    if (qEnvironmentVariableIsEmpty("TOLVO_RESOURCE_DIR") && QDir(built).exists())
        qputenv("TOLVO_RESOURCE_DIR", QDir(built).absolutePath().toLocal8Bit());
}

// Store screenshots: a phone under a two-line headline on a soft gradient, one palette a scene.
std::shared_ptr<MockupScene> makeScene(const std::string& name, Point position, int index)
{
    static const std::pair<std::uint32_t, std::uint32_t> palettes[] = {
        { 0xFFE3C8, 0xF7B7A3 }, { 0xD9ECFF, 0xA9C8F5 }, { 0xE4F5E1, 0xB5DDB0 }, { 0x2E3140, 0x15161C },
    };
    static const char* headlines[] = { "Plan trips\ntogether", "Sync on every\ndevice", "Widgets for\nyour day", "Easy on the\neyes at night" };
    const auto& [top, bottom] = palettes[index % 4];
    auto scene = std::make_shared<MockupScene>(name, position);
    scene->background.set(SceneBackground::gradient(BackgroundGradient::evenlySpaced({ colorFromHex(top), colorFromHex(bottom) }, 180)));
    auto headline = scene->makeTextLayer();
    TextContent content = headline->content.get();
    content.text = headlines[index % 4];
    content.color = index % 4 == 3 ? colorFromHex(0xF4F4F6) : colorFromHex(0x1E1B2A);
    headline->content.set(content);
    scene->insertLayer(SceneLayer(headline));
    return scene;
}

// A canvas over a project of its own, as the project window shows it.
class CanvasShot : public QWidget {
public:
    explicit CanvasShot(const std::vector<std::string>& names, QSize size = QSize(960, 600))
    {
        findResources();
        MockupDocument::SceneList scenes;
        double x = 0;
        for (const std::string& name : names) {
            scenes.push_back(makeScene(name, Point { x, 0 }, int(scenes.size())));
            x += 1320 + 180;
        }
        document = std::make_shared<MockupDocument>(scenes);
        if (!scenes.empty())
            document->select(std::nullopt, std::nullopt);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        canvas = new CanvasView(*document, camera, this, &preferences());
        layout->addWidget(canvas);
        resize(size);
    }
    ~CanvasShot() override { delete canvas; }

    // A title held down for the picture is let go when it closes, so later pictures start clean.
    QPointer<ArtboardTitleBar> heldTitle;
    // A picture without a GPU puts the device back when it closes.
    bool withoutGPU = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (heldTitle)
            QTest::mouseRelease(heldTitle, Qt::LeftButton);
        if (withoutGPU)
            ViewportSession::setDeviceSource({});
        QWidget::closeEvent(event);
    }

public:
    MockupScene& scene(std::size_t index) const { return *document->scenes.get().at(index); }
    ArtboardView* artboard(std::size_t index) const { return canvas->artboard(scene(index).id); }

    std::shared_ptr<MockupDocument> document;
    CanvasCamera camera;
    CanvasView* canvas = nullptr;
};

const std::vector<std::string> launchScenes { "Hero", "Sync Everywhere", "Widgets", "Dark Mode" };

CanvasShot* fitted()
{
    auto* shot = new CanvasShot(launchScenes);
    shot->document->selectScene(shot->scene(1));
    return shot;
}

CanvasShot* locked()
{
    auto* shot = new CanvasShot({ "Hero", "Pricing (final)", "Localized Store Listing With A Long Name" });
    shot->scene(1).isLocked.set(true);
    shot->document->selectScene(shot->scene(0));
    return shot;
}

CanvasShot* marquee()
{
    auto* shot = new CanvasShot({ "Hero", "Sync Everywhere" });
    shot->scene(0).marquee.set(Rect(180, 620, 760, 1100));
    return shot;
}

CanvasShot* noGPU()
{
    ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); });
    auto* shot = new CanvasShot({ "Hero", "Sync Everywhere" });
    shot->withoutGPU = true;
    return shot;
}

// Two scenes with the first one's device or headline selected, or its headline being edited.
enum class Focus { device, headline, editing };
CanvasShot* layerShot(Focus focus)
{
    auto* shot = new CanvasShot({ "Hero", "Sync Everywhere" }, QSize(960, 720));
    MockupScene& scene = shot->scene(0);
    const SceneLayer layer = scene.layers()[focus == Focus::device ? 0 : 1];
    shot->document->selectLayer(layer, scene);
    return shot;
}

// Waits until every artboard on screen shows its scene's picture (or says why it cannot).
QWidget* rendered(QWidget* widget)
{
    auto* shot = static_cast<CanvasShot*>(widget);
    QElapsedTimer timer;
    timer.start();
    const auto done = [&] {
        for (ArtboardView* artboard : shot->canvas->artboards()) {
            ViewportView* viewport = artboard->viewport();
            if (viewport->message().isEmpty() && (viewport->session().picture().isNull() || viewport->session().isRendering()))
                return false;
        }
        return true;
    };
    while (!done() && timer.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(20);
    return widget;
}

// The headline opened for typing once the window is up (a field losing the focus ends editing).
QWidget* editHeadline(QWidget* widget)
{
    auto* shot = static_cast<CanvasShot*>(widget);
    shot->scene(0).layers()[1].textLayer()->isEditing.set(true);
    QTest::qWait(20);
    return rendered(widget);
}

// Mid-drag of the second scene's title, close enough to the first scene to snap to it.
QWidget* dragNearNeighbour(QWidget* widget)
{
    auto* shot = static_cast<CanvasShot*>(rendered(widget));
    ArtboardTitleBar* title = shot->artboard(1)->titleBar();
    const double z = shot->camera.zoom();
    const QPoint start(5, title->height() / 2);
    const QPoint by(-int(std::lround(170 * z)), int(std::lround(40 * z)));
    QTest::mousePress(title, Qt::LeftButton, {}, start);
    shot->heldTitle = title;
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(title, start + by * i / 4);
    QTest::qWait(20);
    return widget;
}

// A dozen scenes zoomed out as far as the canvas goes, a few points apart: each title is cut to
// its scene's width, or left out where none of it fits.
CanvasShot* farOut()
{
    return new CanvasShot({ "Hero", "Plan Trips Together", "Sync Everywhere", "Widgets for Your Day", "Dark Mode", "Share with Friends", "A",
        "Privacy First", "Offline Maps", "Localized Store Listing With A Long Name", "Calendar", "Pro" });
}

QWidget* zoomedFarOut(QWidget* widget)
{
    auto* shot = static_cast<CanvasShot*>(widget);
    shot->camera.setHasUserNavigated(true);
    shot->camera.setZoom(CanvasCamera::minZoom);
    shot->camera.setOffset({ 40, 200 });
    shot->document->selectScene(shot->scene(1));
    return rendered(widget);
}

// Headlines a reader checks first, bold 110 in a box 1096 wide: a balanced German one, a Hebrew
// line with a number and a Latin word (right to left, "עכשיו" leftmost), and emoji sequences,
// each one picture.
CanvasShot* shapedHeadlines()
{
    auto* shot = new CanvasShot({ "Gewohnheiten", "Angebot", "Reaktionen" }, QSize(1200, 720));
    const char* texts[] = { "Gewohnheiten verfolgen", "חסכו 50% על Pro עכשיו", "👍🏽 🏳️‍🌈 🧑🏽‍💻 1️⃣ 🇩🇪" };
    for (std::size_t i = 0; i < 3; ++i) {
        shot->scene(i).layers()[1].textLayer()->content.mutate([&](TextContent& c) {
            c.text = texts[i];
            c.fontSize = 110;
            c.weight = TextWeight::bold;
            c.width = 1096;
            c.height = 440;
            c.balanceLines = true;
        });
    }
    shot->document->select(std::nullopt, std::nullopt);
    return shot;
}

} // namespace

std::shared_ptr<MockupDocument> storeProject(const std::vector<std::string>& sceneNames)
{
    findResources();
    MockupDocument::SceneList scenes;
    double x = 0;
    for (const std::string& name : sceneNames) {
        scenes.push_back(makeScene(name, Point { x, 0 }, int(scenes.size())));
        x += 1320 + 180;
    }
    return std::make_shared<MockupDocument>(scenes);
}

std::vector<Shot> canvasGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "canvas-fitted-scenes", [] { return static_cast<QWidget*>(fitted()); }, rendered });
    shots.push_back({ "canvas-empty-project", [] { return static_cast<QWidget*>(new CanvasShot({})); }, {} });
    shots.push_back({ "canvas-snap-line", [] { return static_cast<QWidget*>(new CanvasShot({ "Hero", "Sync Everywhere", "Widgets" })); },
        dragNearNeighbour });
    shots.push_back({ "canvas-locked-title", [] { return static_cast<QWidget*>(locked()); }, rendered });
    shots.push_back({ "canvas-zoom-3-percent", [] { return static_cast<QWidget*>(farOut()); }, zoomedFarOut });
    shots.push_back({ "canvas-marquee", [] { return static_cast<QWidget*>(marquee()); }, rendered });
    shots.push_back({ "canvas-no-gpu", [] { return static_cast<QWidget*>(noGPU()); }, rendered });
    shots.push_back({ "canvas-selected-device", [] { return static_cast<QWidget*>(layerShot(Focus::device)); }, rendered });
    shots.push_back({ "canvas-text-handles", [] { return static_cast<QWidget*>(layerShot(Focus::headline)); }, rendered });
    shots.push_back({ "canvas-inline-editor", [] { return static_cast<QWidget*>(layerShot(Focus::editing)); }, editHeadline });
    shots.push_back({ "canvas-shaped-headlines", [] { return static_cast<QWidget*>(shapedHeadlines()); }, rendered });
    return shots;
}

static const GalleryRegistration registration("canvas", &canvasGallery);

} // namespace tolvo::uishots
