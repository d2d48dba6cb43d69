#pragma once

#include "canvas/ArtboardOutline.h"
#include "canvas/ArtboardTitleBar.h"
#include "canvas/ArtboardView.h"
#include "canvas/CanvasCamera.h"
#include "canvas/CanvasPreferences.h"
#include "canvas/CanvasView.h"
#include "canvas/ViewportSession.h"
#include "model/MockupDocument.h"
#include "model/MockupScene.h"
#include "persistence/DocumentHistory.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/document/UndoManager.h"
#include "platform/gpu/Device.h"
#include "support/TestSupport.h"

#include <QTest>

#include <memory>
#include <vector>

namespace tolvo::test {

// Renders nothing while it lives: the canvas's own tests need no pictures, which would only make
// them slow.
struct WithoutRendering {
    WithoutRendering() { ViewportSession::setDeviceSource([] { return std::shared_ptr<gpu::Device>(); }); }
    ~WithoutRendering() { ViewportSession::setDeviceSource({}); }
};

// A project of scenes at the given canvas positions (default size 1320 × 2868) on a canvas view
// of 1200 × 800 points, shown, with its own preferences and an undo history.
struct CanvasFixture {
    explicit CanvasFixture(const std::vector<Point>& positions, QSize viewSize = QSize(1200, 800))
    {
        MockupDocument::SceneList scenes;
        int n = 0;
        for (const Point& p : positions)
            scenes.push_back(std::make_shared<MockupScene>("Scene " + std::to_string(++n), p));
        document = std::make_shared<MockupDocument>(scenes);
        history = std::make_unique<DocumentHistory>(document, undoManager);
        view = std::make_unique<CanvasView>(*document, camera, nullptr, &preferences);
        view->resize(viewSize);
        view->show();
        drainEvents();
    }

    MockupScene& scene(std::size_t index) const { return *document->scenes.get().at(index); }
    ArtboardView* artboard(std::size_t index) const { return view->artboard(scene(index).id); }
    ArtboardTitleBar* title(std::size_t index) const { return artboard(index)->titleBar(); }

    // Drags a scene's title by `by` points in `steps` moves, holding `modifiers`, without releasing.
    void dragTitle(std::size_t index, QPoint by, Qt::KeyboardModifiers modifiers = {}, int steps = 4) const
    {
        ArtboardTitleBar* bar = title(index);
        const QPoint start(5, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, modifiers, start);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseEvent(QTest::MouseMove, bar, Qt::NoButton, modifiers, start + by * i / steps);
    }
    void releaseTitle(std::size_t index, QPoint at) const
    {
        ArtboardTitleBar* bar = title(index);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(5, bar->height() / 2) + at);
        drainEvents();
    }

    WithoutRendering withoutRendering;
    TemporaryDirectory folder;
    UserDefaults defaults { folder.path() / "defaults.ini" };
    CanvasPreferences preferences { defaults };
    CanvasCamera camera;
    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<UndoManager> undoManager = std::make_shared<UndoManager>();
    std::unique_ptr<DocumentHistory> history;
    std::unique_ptr<CanvasView> view;
};

} // namespace tolvo::test
