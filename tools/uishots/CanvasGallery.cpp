#include "Gallery.h"

#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "platform/defaults/UserDefaults.h"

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

// A canvas over a project of its own, as the project window shows it.
class CanvasShot : public QWidget {
public:
    explicit CanvasShot(const std::vector<std::string>& names, QSize size = QSize(960, 600))
    {
        MockupDocument::SceneList scenes;
        double x = 0;
        for (const std::string& name : names) {
            scenes.push_back(std::make_shared<MockupScene>(name, Point { x, 0 }));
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

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (heldTitle)
            QTest::mouseRelease(heldTitle, Qt::LeftButton);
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
    auto* shot = new CanvasShot({ "Hero", "Sync Everywhere" });
    for (ArtboardView* artboard : shot->canvas->artboards())
        artboard->setRenderMessage("This computer has no OpenGL-capable GPU.");
    return shot;
}

// Mid-drag of the second scene's title, close enough to the first scene to snap to it.
QWidget* dragNearNeighbour(QWidget* widget)
{
    auto* shot = static_cast<CanvasShot*>(widget);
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

} // namespace

std::vector<Shot> canvasGallery()
{
    std::vector<Shot> shots;
    shots.push_back({ "canvas-fitted-scenes", [] { return static_cast<QWidget*>(fitted()); }, {} });
    shots.push_back({ "canvas-empty-project", [] { return static_cast<QWidget*>(new CanvasShot({})); }, {} });
    shots.push_back({ "canvas-snap-line", [] { return static_cast<QWidget*>(new CanvasShot({ "Hero", "Sync Everywhere", "Widgets" })); },
        dragNearNeighbour });
    shots.push_back({ "canvas-locked-title", [] { return static_cast<QWidget*>(locked()); }, {} });
    shots.push_back({ "canvas-marquee", [] { return static_cast<QWidget*>(marquee()); }, {} });
    shots.push_back({ "canvas-no-gpu", [] { return static_cast<QWidget*>(noGPU()); }, {} });
    return shots;
}

static const GalleryRegistration registration("canvas", &canvasGallery);

} // namespace tolvo::uishots
