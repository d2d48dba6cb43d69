#pragma once

#include "model/MockupDocument.h"
#include "persistence/DocumentHistory.h"
#include "platform/clock/ManualClock.h"
#include "platform/document/UndoManager.h"
#include "support/TestSupport.h"

#include <QWidget>
#include <chrono>
#include <memory>

namespace tolvo::test {

// Three scenes ("Hero", "Widgets", "Privacy"), each with a device layer under a text layer;
// modes EN (default) and DE; a collection "Headlines" of three rows; and an undo history on a
// manual clock, so each settle() closes one undo step.
struct InspectorProject {
    InspectorProject();

    std::shared_ptr<MockupDocument> document;
    std::shared_ptr<UndoManager> undo = std::make_shared<UndoManager>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<DocumentHistory> history;
    UUID en;
    UUID de;

    MockupScene& scene(int index) const { return *document->scenes.get()[std::size_t(index)]; }
    std::shared_ptr<MockupScene> scenePointer(int index) const { return document->scenes.get()[std::size_t(index)]; }
    SceneLayer device(int sceneIndex) const { return scene(sceneIndex).baseLayers.get()[0]; }
    SceneLayer text(int sceneIndex) const { return scene(sceneIndex).baseLayers.get()[1]; }
    DataCollection& headlines() const { return *document->collections.get().front(); }

    // The scene alone, without any of its layers.
    void selectScene(int index) const { document->select(scene(index).id, std::nullopt); }
    void switchMode(const UUID& mode) const
    {
        document->modes->selectMode(mode);
        document->applyActiveMode();
    }
    // Runs the posted work and closes the open undo step.
    void settle() const
    {
        drainEvents();
        clock->advance(std::chrono::seconds(1));
        drainEvents();
    }
};

// A shown window holding one widget at the inspector's width.
struct ShownWidget {
    explicit ShownWidget(QWidget* content, int width = 300);
    QWidget window;
};

} // namespace tolvo::test
